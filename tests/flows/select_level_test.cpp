// The planet map's level buttons: locks, stars, spending a life, the out-of-lives panel, bad records.
#include <algorithm>
#include <string>
#include <vector>

#include "flows/flow_fixture.h"
#include "flows/records.h"
#include "menus/manage_level_view.h"
#include "platform/clock.h"
#include "platform/engine/engine.h"
#include "profile/user.h"

namespace {

using flowtest::Flow;
using flowtest::keySnapshot;
using flowtest::recordWith;

// Stores a record and opens the map on it. A negative `planet` picks the record's last planet, so
// two planets give index 1. A "lastLifeUsed" already in the store is kept, which lets a test set
// its own countdown before calling this. All keys are written before the load, because the map is
// built from them.
void openMap(Flow& f, const profile::User& u, int planet = -1) {
  // A life spent 20 minutes ago: the countdown on the map regains nothing yet.
  if (!f.store().has("lastLifeUsed"))
    f.store().setText("lastLifeUsed", platform::formatLocalTime(f.clock().now().plusSeconds(-20 * 60)));
  f.store().setText("user", profile::toJson(u));
  f.store().setInt("currentPlanetPattern", planet >= 0 ? planet : static_cast<int>(u.planetDTO.size()) - 1);
  f.load("SelectLevel");
  f.frame();
}

std::string button(int level) { return "ManageLevelView" + std::to_string(level); }
std::string k(int level) { return std::to_string(level); }

TEST(LevelButtons, FreshRecordOpensLevelZeroOnlyWithoutStars) {
  Flow f;
  f.launch();
  f.load("SelectLevel");
  f.frame();
  EXPECT_EQ(f.imageOf(button(0)), "level-open");
  EXPECT_TRUE(f.shown("levelText0"));
  EXPECT_TRUE(f.shown("starSlots0"));
  for (const char* star : {"startLeft0", "startMiddle0", "startRight0"}) EXPECT_FALSE(f.shown(star)) << star;
  for (int level = 1; level < 10; ++level) {
    EXPECT_EQ(f.imageOf(button(level)), "level-locked") << level;
    EXPECT_TRUE(f.find(button(level))->get<menus::ManageLevelView>()->blocked) << level;
    EXPECT_FALSE(f.shown("levelText" + k(level)));
  }
  EXPECT_FALSE(f.shown("recordProblem"));
  EXPECT_FALSE(f.shown("moreLifes"));
}

TEST(LevelButtons, StarsFollowCantStar) {
  Flow f;
  // Levels 0..3 won with 0..3 stars (0 means reached, not yet won); level 4 is locked.
  openMap(f, recordWith(5, {0, 1, 2, 3}));
  // Row n is the level won with n stars, and stars fill from the left: two stars light the left
  // and middle ones. Level 0 has no star, yet levels 1 to 3 are open, because an entry in the
  // record opens a level, whatever its stars.
  const bool expected[4][3] = {{false, false, false}, {true, false, false}, {true, true, false}, {true, true, true}};
  for (int level = 0; level < 4; ++level) {
    EXPECT_EQ(f.imageOf(button(level)), "level-open");
    EXPECT_EQ(f.shown("startLeft" + k(level)), expected[level][0]) << level;
    EXPECT_EQ(f.shown("startMiddle" + k(level)), expected[level][1]) << level;
    EXPECT_EQ(f.shown("startRight" + k(level)), expected[level][2]) << level;
  }
  // Level 4 has no entry in the record, so it stays locked although level 3 has all its stars.
  EXPECT_EQ(f.imageOf(button(4)), "level-locked");
  EXPECT_FALSE(f.shown("startLeft4"));
}

// A level finished in par wears its medal on the map; the others, and other planets' levels, not.
TEST(LevelButtons, LevelsFinishedInParWearAMedal) {
  Flow f;
  // Each entry reads planet.level: 0.1 and 0.3 mark levels 1 and 3 of the planet shown, 1.2
  // belongs to planet 1 and must not mark level 2 here, and the unreadable last entry must not
  // spoil the others.
  f.store().setText("levelsInPar", "0.1,1.2,0.3,junk");
  openMap(f, recordWith(5, {3, 3, 2, 1}), 0);
  for (int level = 0; level < 10; ++level) EXPECT_EQ(f.shown("parMark" + k(level)), level == 1 || level == 3) << level;
}

TEST(LevelButtons, ShowsTheCurrentPlanetOnly) {
  Flow f;
  // Planet 0 holds ten levels with three stars and planet 1 a single level with two. The map opens
  // on planet 1, so reading the wrong planet would show a third star and an open level 1.
  openMap(f, recordWith(5, {2}, false, 2));
  EXPECT_EQ(f.imageOf(button(0)), "level-open");
  EXPECT_TRUE(f.shown("startMiddle0"));
  EXPECT_FALSE(f.shown("startRight0")) << "planet 0's three stars are not this planet's";
  EXPECT_EQ(f.imageOf(button(1)), "level-locked");
}

TEST(LevelButtons, LastLifeIsSpentAndTheLevelOpens) {
  Flow f;
  openMap(f, recordWith(1, {3, 2, 0}));
  f.run(1.0);
  ASSERT_TRUE(f.tap(button(2)));
  // The clock is read after the tap, so the stored time may lie slightly before it but not after.
  // The 20-minute-old time from openMap would miss the one-second bound by far.
  const auto tappedAt = f.clock().now();

  EXPECT_EQ(f.scene(), "Game");
  EXPECT_EQ(f.store().getInt("currentLevel", -1), 2);
  // The whole text is compared, so the life count must be the one field that the tap changes in
  // the record.
  profile::User expected = recordWith(0, {3, 2, 0});
  EXPECT_EQ(f.store().getText("user", ""), profile::toJson(expected));
  // The tap's frame: the clock read during it is the one stored.
  const auto stored = platform::parseLocalTime(f.store().getText("lastLifeUsed", ""));
  ASSERT_TRUE(stored.has_value());
  EXPECT_LE(tappedAt.secondsSince(*stored), 1.0);
  EXPECT_GE(tappedAt.secondsSince(*stored), 0.0);
}

TEST(LevelButtons, LastLifeUsedIsTheClockAtTheTap) {
  Flow f;
  openMap(f, recordWith(3, {0}));
  f.clock().set(*platform::parseLocalTime("2024-07-01T08:30:15+02:00"));
  // The press and release are sent by hand and followed by one engine frame, so the clock stays at
  // the time just set and the stored text can be compared exactly, offset included.
  const auto at = f.engine().screenCenter(*f.find(button(0)));
  f.fullEngine().pointerDown(at);
  f.fullEngine().pointerUp(at);
  f.fullEngine().frame(f.frameTime());  // the clock stands still for this frame
  EXPECT_EQ(f.store().getText("lastLifeUsed", ""), "2024-07-01T08:30:15+02:00");
  EXPECT_EQ(f.scene(), "Game");
}

TEST(LevelButtons, CurrentLevelKeepsTheLastLevelStarted) {
  Flow f;
  openMap(f, recordWith(5, {1, 1, 0}));
  ASSERT_TRUE(f.tap(button(1)));
  ASSERT_EQ(f.scene(), "Game");
  f.load("SelectLevel");
  f.frame();
  ASSERT_TRUE(f.tap(button(0)));
  EXPECT_EQ(f.store().getInt("currentLevel", -1), 0);
  f.load("SelectLevel");
  EXPECT_EQ(f.store().getInt("currentLevel", -1), 0) << "leaving a level does not change it";
  // Two levels were started from five lives, which leaves three: opening the map in between
  // neither gives a life back nor takes one.
  EXPECT_EQ(profile::parseUser(f.store().getText("user", ""))->lifes, 3);
}

class NoLives : public ::testing::TestWithParam<int> {};

TEST_P(NoLives, PanelOpensAndNoKeyChanges) {
  Flow f;
  // Stored before openMap, which then leaves this time alone.
  f.store().setText("lastLifeUsed", "2024-03-10T11:40:00+01:00");
  openMap(f, recordWith(GetParam(), {2, 0}));
  const std::string before = keySnapshot(f.store());
  const int clicks = f.timesPlayed("click");

  ASSERT_TRUE(f.tap(button(1)));
  EXPECT_TRUE(f.shown("moreLifes"));
  EXPECT_EQ(f.scene(), "SelectLevel");
  // The refusal for want of lives still clicks, unlike a tap on a locked level, which is silent.
  EXPECT_EQ(f.timesPlayed("click"), clicks + 1);
  // Half a second gives a delayed store or scene change time to show before the keys are compared.
  f.run(0.5);
  EXPECT_EQ(keySnapshot(f.store()), before);
  EXPECT_EQ(f.scene(), "SelectLevel");

  EXPECT_FALSE(f.tap(button(0))) << "the panel lies over the map";
  EXPECT_EQ(keySnapshot(f.store()), before);

  // The lives and their countdown are drawn over the panel's shade, so they stay readable.
  const engine::DrawList drawn = f.fullEngine().drawList();
  // Gives the position of the first matching item in draw order, where a later item lies on top.
  // With no match it gives the list's size, so a position counts as found when it is below that
  // size.
  const auto firstDrawn = [&](auto match) { return std::find_if(drawn.begin(), drawn.end(), match) - drawn.begin(); };
  const auto shade = firstDrawn([&](const engine::DrawItem& d) {
    return d.kind == engine::DrawItem::Kind::Image && d.image == f.find("moreLifes")->sprite->image;
  });
  const auto lives = firstDrawn([&](const engine::DrawItem& d) { return d.text == f.find("livesText")->text(); });
  // Matched by its beginning, since the time left after it keeps changing.
  const auto countdown = firstDrawn([](const engine::DrawItem& d) { return d.text.rfind("Next life in ", 0) == 0; });
  ASSERT_LT(shade, std::ssize(drawn));
  EXPECT_GT(lives, shade);
  EXPECT_GT(countdown, shade);
  // A countdown that was not drawn would get the list's size and pass the comparison with the
  // shade, so it must also lie inside the list.
  EXPECT_LT(countdown, std::ssize(drawn));

  ASSERT_TRUE(f.tap("closeMoreLifes"));
  EXPECT_FALSE(f.shown("moreLifes"));
}

// 0 lives as the game stores it, and a negative count from a damaged record.
INSTANTIATE_TEST_SUITE_P(Counts, NoLives, ::testing::Values(0, -1));

TEST(LevelButtons, LockedLevelIgnoresTheTapSilently) {
  Flow f;
  // Five lives are left, so the lock is what refuses the tap and not a lack of lives.
  openMap(f, recordWith(5, {0}));
  const std::string before = keySnapshot(f.store());
  const int clicks = f.timesPlayed("click");
  // The tap does reach the button, unlike one covered by a panel, where `tap` returns false; the
  // button itself then does nothing.
  ASSERT_TRUE(f.tap(button(5)));
  f.frame();
  EXPECT_EQ(f.scene(), "SelectLevel");
  EXPECT_EQ(f.timesPlayed("click"), clicks);
  EXPECT_FALSE(f.shown("moreLifes"));
  EXPECT_EQ(keySnapshot(f.store()), before);
}

TEST(LevelButtons, LivesAreShown) {
  Flow f;
  openMap(f, recordWith(3, {0}));
  EXPECT_EQ(f.find("livesText")->text(), "3");
}

// A life that comes back while the map is open is shown, and the next tap spends that life
// instead of finding the button's older copy without one.
TEST(LevelButtons, LifeRegainedOnTheMapCounts) {
  Flow f;
  // A life comes back after 3600 s. The last one was used 3590 s ago, so the next is due in 10 s
  // and the 12 s run below passes that moment.
  f.store().setText("lastLifeUsed", platform::formatLocalTime(f.clock().now().plusSeconds(-3600 + 10)));
  openMap(f, recordWith(0, {1, 0}));
  EXPECT_EQ(f.find("livesText")->text(), "0");
  f.run(12);
  EXPECT_EQ(f.find("livesText")->text(), "1");
  ASSERT_TRUE(f.tap(button(1)));
  EXPECT_EQ(f.scene(), "Game");
  EXPECT_EQ(profile::parseUser(f.store().getText("user", ""))->lifes, 0);
  // The tap starts a new countdown from its own time, in place of the one that has just given the
  // life back.
  EXPECT_EQ(f.store().getText("lastLifeUsed", ""), platform::formatLocalTime(f.clock().now()));
}

struct BadState {
  // Becomes the test's name, so it must be unique and hold letters and digits without spaces.
  const char* what;
  std::string user;
  int planet;
};

class BadRecord : public ::testing::TestWithParam<BadState> {};

// A record that cannot be read, or a planet index outside it: nothing indexed, nothing stored,
// a clear message with a way back, and the stored text kept.
TEST_P(BadRecord, MapSaysSoAndStoresNothing) {
  // The keys are written directly, not through openMap, which takes a parsed record and would
  // replace a negative planet with the last one.
  Flow f;
  f.store().setText("user", GetParam().user);
  f.store().setInt("currentPlanetPattern", GetParam().planet);
  f.load("SelectLevel");
  f.frame();
  ASSERT_TRUE(f.shown("recordProblem"));
  EXPECT_EQ(f.find("recordProblemTitle")->text(), "Your progress could not be read");
  for (int level = 0; level < 10; ++level) EXPECT_EQ(f.imageOf(button(level)), "level-locked") << level;
  // Taken once the map is open, so the comparisons below judge the taps; the last check of the
  // test compares the text with what was stored before the load.
  const std::string before = keySnapshot(f.store());

  for (const char* name : {"ManageLevelView0", "NextPlanet"}) {
    EXPECT_FALSE(f.tap(name)) << "the message lies over " << name;
    // Even a tap that got through would find the button refusing.
    for (auto& c : f.engine().find(name)->components()) c->onTap();
    f.run(0.2);
    EXPECT_EQ(f.scene(), "SelectLevel");
    EXPECT_EQ(keySnapshot(f.store()), before);
  }
  EXPECT_TRUE(f.shown("recordProblem"));
  EXPECT_FALSE(f.shown("txt"));
  ASSERT_TRUE(f.tap("recordProblemBack"));
  EXPECT_EQ(f.scene(), "Menu");
  // The fallback text tells a removed key from an empty one, which matters for the case whose
  // stored text is itself empty.
  EXPECT_EQ(f.store().getText("user", "<absent>"), GetParam().user);
}

// The first three texts fail as records. The others fail on the index: with one planet, 1 is the
// first index past the end, -1 lies before the start, and an empty planet list has no index 0.
INSTANTIATE_TEST_SUITE_P(States, BadRecord,
                         ::testing::Values(BadState{"NotJson", "{\"lifes\":5,", 0},
                                           BadState{"WrongKind", R"({"lifes":"many"})", 0}, BadState{"Empty", "", 0},
                                           BadState{"PlanetBeyond", profile::toJson(recordWith(5, {1, 0}, true)), 1},
                                           BadState{"NegativePlanet", profile::toJson(recordWith(5, {1, 0})), -1},
                                           BadState{"NoPlanets", R"({"id":"x","lifes":5,"planetDTO":[]})", 0}),
                         [](const ::testing::TestParamInfo<BadState>& info) { return std::string(info.param.what); });

}  // namespace
