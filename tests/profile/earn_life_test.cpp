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
    std::string label;
    std::string logLine;
    bool stopped;
  };
  const std::string earliestPlusHour = "0001-01-01T01:00:00+00:00";
  const std::vector<Case> cases = {
      {"four lives, 20 minutes ago", 4, timeText(-1200), 0.5, 4, timeText(-1200), "Next life in 39:59", "0", false},
      {"four lives, 20 minutes ago on the second", 4, timeText(-1200), 0, 4, timeText(-1200), "Next life in 40:00", "0",
       false},
      {"the hour just full", 4, timeText(-3600), 0.25, 5, timeText(0), "Next life in 0:00", "1", true},
      {"two lives, 1 h 30 min ago", 2, timeText(-5400), 0, 3, timeText(-1800), "Next life in 30:00", "1", false},
      {"zero lives, 10 hours ago", 0, timeText(-36000), 0, 1, timeText(-32400), "Next life in 0:00", "10", true},
      // 17734907 hours from 0001-01-01 00:00 UTC to the clock: counted from the earliest time.
      {"unreadable last-life time", 3, std::string("10/03/2024 11:00"), 0, 4, earliestPlusHour, "Next life in 0:00",
       "17734907", true},
      {"no last-life time yet", 3, std::nullopt, 0, 4, earliestPlusHour, "Next life in 0:00", "17734907", true},
      {"clock set back before the last-life time", 3, timeText(1220), 0, 3, timeText(1220), "Next life in 20:20", "-1",
       false},
      // Over an hour ahead is one bad clock reading: the countdown starts from now (a full hour).
      {"last-life time more than an hour ahead", 3, timeText(5420), 0, 3, timeText(5420), "Next life in 0:00", "0",
       false},
      {"spent at this very instant", 4, timeText(0), 0, 4, timeText(0), "Next life in 0:00", "0", false},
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
    if (c.lastLifeUsed && *c.lastLifeUsed == timeText(5420)) {
      ASSERT_EQ(log.lines().size(), 2u);
      EXPECT_NE(log.lines()[0].find("ahead of the clock"), std::string::npos) << log.lines()[0];
      EXPECT_EQ(log.lines()[1], c.logLine);
    } else {
      EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine});
    }
    EXPECT_EQ(earn->livesLeft == earn->MAX_LIVES, c.stopped);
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

TEST_F(EarnLifeTest, CountsDownEachSecondThenRegainsAtTheFullHourAndStops) {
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
  EXPECT_EQ(shown(), "Next life in 0:00");
  EXPECT_EQ(earn->livesLeft, 5);

  // Stopped: nothing more happens, even when the record changes under it.
  log.clear();
  User other = loadUser(*store).user;
  other.lifes = 1;
  ASSERT_TRUE(storeUser(*store, other));
  run(3 * 3600, 1.0f);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(storedLifes(), 1);
  EXPECT_EQ(lastLifeUsed(), timeText(2400));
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
  EXPECT_NE(earn->livesLeft, earn->MAX_LIVES) << "2 at creation + 1 interval at this step: keeps running";
}

TEST_F(EarnLifeTest, ZeroLivesAfterTenHoursRegainOneLifePerCreation) {
  seed(0, -36000);
  open();
  EXPECT_EQ(storedLifes(), 1);
  run(10);
  EXPECT_EQ(storedLifes(), 1) << "stopped after the first step";
  open();
  EXPECT_EQ(storedLifes(), 2);
  EXPECT_EQ(lastLifeUsed(), timeText(-36000 + 2 * 3600));
}

TEST_F(EarnLifeTest, ANeverWrittenLastLifeTimeCountsAsTheEarliest) {
  seed(2, std::nullopt);
  ASSERT_FALSE(store->has(keys::kLastLifeUsed));
  open();
  EXPECT_EQ(storedLifes(), 3);
  EXPECT_EQ(lastLifeUsed(), "0001-01-01T01:00:00+00:00");
  EXPECT_EQ(earn->livesLeft, earn->MAX_LIVES);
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

// Stopped by its stop test short of five lives, the countdown would keep its last reading for
// good: it is put away instead. Stopped at five, it shows its last step as before.
TEST_F(EarnLifeTest, StoppedShortOfFiveLivesTheCountdownIsPutAway) {
  seed(0, -36000);
  open();
  EXPECT_EQ(storedLifes(), 1);
  EXPECT_EQ(earn->livesLeft, earn->MAX_LIVES);
  EXPECT_FALSE(label->activeSelf());

  seed(4, -3600);
  open();
  EXPECT_EQ(storedLifes(), 5);
  EXPECT_TRUE(label->activeSelf());
  EXPECT_EQ(shown(), "Next life in 0:00");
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
}

}  // namespace
}  // namespace profile
