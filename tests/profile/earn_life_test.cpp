// EarnLife in a bare engine with an injected clock and a real store: the hourly regain of lives.
#include "profile/earn_life.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/stored_engine_fixture.h"
#include "profile/keys.h"
#include "profile/record_store.h"

namespace profile {
namespace {

// Where the fixture's clock starts.
const platform::LocalTime kStart = enginetest::storedStartTime();

std::string timeText(double secondsFromStart) {
  return platform::formatLocalTime(kStart.plusSeconds(secondsFromStart));
}

// A map-like scene with one countdown; the clock moves with the frames, as in headless runs.
class EarnLifeTest : public enginetest::StoredEngineTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(makeEngine(1));
    engine->registerScene("Map", [this](engine::Engine& e) {
      engine::GameObject& holder = e.create("EarnLife");
      engine::GameObject& text = e.create("timeRemaind", &holder);
      text.label.emplace();
      earn = &holder.add<EarnLife>();
      earn->timeRemaind = &text;
      label = &text;
    });
  }

  // A record with `lifes` lives, and "lastLifeUsed" so many seconds from the clock's start (none:
  // the key is left unwritten).
  void seed(int lifes, std::optional<double> lastLifeUsed) {
    User user = firstRecord("6a1f0c9e-2b3d-4e5f-8a7b-9c0d1e2f3a4b");
    user.lifes = lifes;
    ASSERT_TRUE(storeUser(*store, user));
    if (lastLifeUsed) store->set(keys::kLastLifeUsed, timeText(*lastLifeUsed));
  }
  void open() {
    log.clear();
    engine->loadSceneNow("Map");
  }
  void run(double seconds, float dt = 0.25f) {
    const double end = engine->time().time + seconds - 1e-9;
    while (engine->time().time < end) {
      clock.advance(dt);
      engine->frame(dt);
    }
  }
  int storedLifes() const { return loadUser(*store).user.lifes; }
  std::string lastLifeUsed() const { return store->getText(keys::kLastLifeUsed.name, "<absent>"); }
  std::string shown() const { return label->text(); }

  EarnLife* earn = nullptr;
  engine::GameObject* label = nullptr;
};

// What the first step, at creation, does for each starting state.
TEST_F(EarnLifeTest, FirstStepTable) {
  struct Case {
    const char* what;
    int lifes;
    std::optional<std::string> lastLifeUsed;  // none: empty, which reads as never written
    double clockFraction;                     // seconds past the whole second the clock stands on
    int lifesAfter;
    std::string lastLifeUsedAfter;
    std::string label;  // empty: the countdown is put away (lives full)
    std::string logLine;
  };
  const std::string earliestPlusHour = "0001-01-01T01:00:00+00:00";
  const std::vector<Case> cases = {
      {"four lives, 20 minutes ago", 4, timeText(-1200), 0.5, 4, timeText(-1200), "Next life in 39:59", "0"},
      {"four lives, 20 minutes ago on the second", 4, timeText(-1200), 0, 4, timeText(-1200), "Next life in 40:00",
       "0"},
      {"the hour just full", 4, timeText(-3600), 0.25, 5, timeText(0), "", "1"},
      {"two lives, 1 h 30 min ago", 2, timeText(-5400), 0, 3, timeText(-1800), "Next life in 30:00", "1"},
      {"zero lives, 10 hours ago", 0, timeText(-36000), 0, 1, timeText(-32400), "Next life in 0:00", "10"},
      // 17734907 hours from 0001-01-01 00:00 UTC to the clock: counted from the earliest time.
      {"unreadable last-life time", 3, std::string("10/03/2024 11:00"), 0, 4, earliestPlusHour, "Next life in 0:00",
       "17734907"},
      {"no last-life time yet", 3, std::nullopt, 0, 4, earliestPlusHour, "Next life in 0:00", "17734907"},
      {"clock set back before the last-life time", 3, timeText(1220), 0, 3, timeText(1220), "Next life in 20:20", "-1"},
      // Over an hour ahead is one bad clock reading: the countdown starts from now (a full hour),
      // and now is stored in its place.
      {"last-life time more than an hour ahead", 3, timeText(5420), 0, 3, timeText(0), "Next life in 0:00", "0"},
      {"spent at this very instant", 4, timeText(0), 0, 4, timeText(0), "Next life in 0:00", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock.set(kStart.plusSeconds(c.clockFraction));
    seed(c.lifes, std::nullopt);
    store->set(keys::kLastLifeUsed, c.lastLifeUsed.value_or(""));
    open();
    EXPECT_EQ(storedLifes(), c.lifesAfter);
    EXPECT_EQ(lastLifeUsed(), c.lastLifeUsedAfter);
    EXPECT_EQ(shown(), c.label);
    EXPECT_EQ(label->activeSelf(), !c.label.empty());
    if (c.lastLifeUsed && *c.lastLifeUsed == timeText(5420)) {
      ASSERT_EQ(log.lines().size(), 2u);
      EXPECT_NE(log.lines()[0].find("ahead of the clock"), std::string::npos) << log.lines()[0];
      EXPECT_EQ(log.lines()[1], c.logLine);
    } else {
      EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine});
    }
    EXPECT_EQ(earn->livesLeft, c.lifesAfter);
  }
}

TEST_F(EarnLifeTest, FiveLivesStoreLogAndShowNothingAtAnyTime) {
  seed(5, -1200);
  const std::string record = store->get(keys::kUser);
  open();
  run(3 * 3600, 1.0f);
  EXPECT_EQ(store->get(keys::kUser), record);
  EXPECT_EQ(lastLifeUsed(), timeText(-1200));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(shown(), "");
}

TEST_F(EarnLifeTest, CountsDownEachSecondRegainsAtTheFullHourThenFollowsTheStore) {
  clock.set(kStart.plusSeconds(0.5));
  seed(4, -1200);
  open();
  EXPECT_EQ(shown(), "Next life in 39:59");
  run(1);
  EXPECT_EQ(shown(), "Next life in 39:58");
  run(1);
  EXPECT_EQ(shown(), "Next life in 39:57");
  EXPECT_EQ(storedLifes(), 4);

  run(2397);  // the step 2399.5 s before the hour is full: 0.5 s still to wait
  EXPECT_EQ(shown(), "Next life in 0:00");
  EXPECT_EQ(storedLifes(), 4);
  run(1);  // the step where the hour has passed
  EXPECT_EQ(storedLifes(), 5);
  EXPECT_EQ(lastLifeUsed(), timeText(2400));
  EXPECT_FALSE(label->activeSelf()) << "no countdown with five lives";
  EXPECT_EQ(earn->livesLeft, 5);

  // Another copy of the game on the same store spends two lives meanwhile: the countdown follows
  // what is stored, from the time that copy stored.
  User other = loadUser(*store).user;
  other.lifes = 3;
  ASSERT_TRUE(storeUser(*store, other));
  store->set(keys::kLastLifeUsed, timeText(2500));
  run(100);
  EXPECT_TRUE(label->activeSelf());
  EXPECT_EQ(shown(), "Next life in 59:59");
  EXPECT_EQ(earn->livesLeft, 3);
  run(3600);
  EXPECT_EQ(storedLifes(), 4) << "one life an hour after that copy's spend, added to what it stored";
  EXPECT_EQ(lastLifeUsed(), timeText(6100));
}

TEST_F(EarnLifeTest, TwoLivesAfterNinetyMinutesRegainOneNowAndTheNextHalfAnHourLater) {
  seed(2, -5400);
  open();
  EXPECT_EQ(storedLifes(), 3);
  run(1799);
  EXPECT_EQ(storedLifes(), 3);
  EXPECT_EQ(shown(), "Next life in 0:01");
  run(1);
  EXPECT_EQ(storedLifes(), 4);
  EXPECT_EQ(lastLifeUsed(), timeText(1800));
  EXPECT_TRUE(label->activeSelf());
}

// Overdue hours come back one a step, each counted on from the hour before, until five are stored.
TEST_F(EarnLifeTest, ZeroLivesAfterTenHoursCatchUpOneLifeASecondToFive) {
  seed(0, -36000);
  open();
  EXPECT_EQ(storedLifes(), 1);
  run(2);
  EXPECT_EQ(storedLifes(), 3);
  run(10);
  EXPECT_EQ(storedLifes(), 5);
  EXPECT_EQ(lastLifeUsed(), timeText(-36000 + 5 * 3600));
  EXPECT_FALSE(label->activeSelf());
}

TEST_F(EarnLifeTest, ANeverWrittenLastLifeTimeCountsAsTheEarliest) {
  seed(2, std::nullopt);
  ASSERT_FALSE(store->has(keys::kLastLifeUsed));
  open();
  EXPECT_EQ(storedLifes(), 3);
  EXPECT_EQ(lastLifeUsed(), "0001-01-01T01:00:00+00:00");
  run(3);
  EXPECT_EQ(storedLifes(), 5);
  EXPECT_EQ(lastLifeUsed(), "0001-01-01T03:00:00+00:00");
}

TEST_F(EarnLifeTest, ClockSetBackRegainsNothingUntilAnHourPastTheLastLifeTime) {
  seed(3, 600);  // the last-life time lies 10 minutes ahead of the clock
  open();
  EXPECT_EQ(shown(), "Next life in 10:00");  // 70 minutes to wait; the hour is not shown
  run(600 + 3599);
  EXPECT_EQ(storedLifes(), 3);
  run(1);
  EXPECT_EQ(storedLifes(), 4);
  EXPECT_EQ(lastLifeUsed(), timeText(4200));
}

TEST_F(EarnLifeTest, ASpendRestartsTheHour) {
  seed(4, 0);
  open();
  run(2400);
  // The level button spends another life 40 minutes later, and the map is opened again.
  User user = loadUser(*store).user;
  user.lifes = 3;
  ASSERT_TRUE(storeUser(*store, user));
  store->set(keys::kLastLifeUsed, timeText(2400));
  open();
  EXPECT_EQ(shown(), "Next life in 0:00");
  run(0.5);
  EXPECT_EQ(shown(), "Next life in 0:00") << "the step still waits for its second";
  run(0.5);
  EXPECT_EQ(shown(), "Next life in 59:59");
  run(1200);  // an hour after the first spend: nothing
  EXPECT_EQ(storedLifes(), 3);
  run(2399);
  EXPECT_EQ(storedLifes(), 4);
  EXPECT_EQ(lastLifeUsed(), timeText(6000));
}

TEST_F(EarnLifeTest, AnUnreadableRecordIsNeverOverwritten) {
  store->set(keys::kUser, R"({"lifes":"four"})");
  store->set(keys::kLastLifeUsed, timeText(-7200));
  open();
  run(2 * 3600, 1.0f);
  EXPECT_EQ(store->get(keys::kUser), R"({"lifes":"four"})");
  EXPECT_EQ(lastLifeUsed(), timeText(-7200));
  EXPECT_EQ(shown(), "");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("unreadable"), std::string::npos) << log.lines()[0];
}

// A store that refuses the regain's write (full, locked): nothing is stored and nothing moves
// here either; the life is tried again each second and, once the store takes writes again, comes
// exactly once, counted from the same hour.
TEST_F(EarnLifeTest, AFailedWriteRegainsNothingAndIsTriedAgain) {
  seed(2, -5400);
  int refused = 0;
  store->setWriteHook([&](std::string_view) {
    ++refused;
    return false;
  });
  open();
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(storedLifes(), 2);
  EXPECT_EQ(lastLifeUsed(), timeText(-5400));
  EXPECT_EQ(earn->user.lifes, 2) << "the copy keeps what the store keeps";
  EXPECT_LT(earn->livesLeft, earn->MAX_LIVES) << "still running";
  run(3);
  EXPECT_EQ(refused, 4) << "one try a second";
  EXPECT_EQ(storedLifes(), 2);

  store->setWriteHook(nullptr);
  run(1);
  EXPECT_EQ(storedLifes(), 3);
  EXPECT_EQ(lastLifeUsed(), timeText(-1800)) << "one hour on from the stored time, not more";
  run(2);
  EXPECT_EQ(storedLifes(), 3);
}

// The map left open for hours: once five lives are stored nothing moves, however long it stays
// open; the countdown is never shown with five lives and the count shown is the stored one.
TEST_F(EarnLifeTest, TheMapLeftOpenForHoursHoldsStillAtFiveLives) {
  seed(4, -3000);
  open();
  run(600);
  EXPECT_EQ(storedLifes(), 5);
  EXPECT_EQ(lastLifeUsed(), timeText(600));
  const std::string record = store->get(keys::kUser);
  log.clear();
  for (int hour = 0; hour < 3; ++hour) {
    clock.advance(3600);  // the clock jumps, as `clock +3600` does, with the map open
    run(5);
    EXPECT_EQ(store->get(keys::kUser), record);
    EXPECT_EQ(lastLifeUsed(), timeText(600)) << "the hour is not moved on with nothing to regain";
    EXPECT_FALSE(label->activeSelf());
  }
  EXPECT_TRUE(log.lines().empty());
}

// A last-life time far ahead (a clock that once read 2099) is written back as now, once, with its
// log line: leaving the map and coming back goes on counting from that hour instead of restarting it.
TEST_F(EarnLifeTest, ALastLifeTimeFarAheadIsStoredAsNowOnce) {
  seed(3, std::nullopt);
  store->set(keys::kLastLifeUsed, "2099-06-01T12:00:00+01:00");
  open();
  EXPECT_EQ(lastLifeUsed(), timeText(0));
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].find("ahead of the clock"), std::string::npos) << log.lines()[0];
  run(3000);
  open();  // away and back
  EXPECT_EQ(shown(), "Next life in 10:00");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"0"}) << "logged once, not again";
  run(600);
  EXPECT_EQ(storedLifes(), 4);
  EXPECT_EQ(lastLifeUsed(), timeText(3600));
}

// Lives stored outside 0..5 (a damaged record) are counted within them and never stored outside.
TEST_F(EarnLifeTest, LivesOutsideTheRangeAreCountedWithinIt) {
  seed(-3, -36000);
  open();
  EXPECT_EQ(storedLifes(), 1) << "a negative count is none: one life back, not -2";
  seed(9, -36000);
  open();
  EXPECT_EQ(storedLifes(), 9) << "above five: nothing to regain, nothing stored";
  EXPECT_EQ(earn->livesLeft, earn->MAX_LIVES);
  EXPECT_FALSE(label->activeSelf());
}

}  // namespace
}  // namespace profile
