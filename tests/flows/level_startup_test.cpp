// The game scene's start-up: the overlay's timeline, tutorial and music, the theme, and the
// records it refuses to play.
#include <gtest/gtest.h>

#include <string>

#include "flows/level_flow.h"

namespace {

using leveltest::LevelFlow;

struct StartCase {
  bool tutorialDone;
  int soundOn;
  bool musicAtEnd;
};

// The overlay is up from the load until 1 s + 3 s have passed; the board lock and the tutorial
// follow "hasTutorial", the music "SoundOn", and only when the tutorial does not run.
TEST(LevelStartup, OverlayTimelineWithTutorialAndMusic) {
  const StartCase cases[] = {{true, 1, true}, {true, 0, false}, {false, 1, false}, {false, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("tutorial done ") + (c.tutorialDone ? "yes" : "no") + ", SoundOn " +
                 std::to_string(c.soundOn));
    LevelFlow f;
    f.prepare(flowtest::recordWith(4, {0}), 0, 0, c.tutorialDone, c.soundOn);
    auto& gm = f.open();
    EXPECT_TRUE(f.shown("loadingScreen"));
    EXPECT_EQ(gm.tutorialOn, !c.tutorialDone);
    EXPECT_EQ(gm.gameHasFinished, !c.tutorialDone) << "the tutorial locks the board from the first step";
    EXPECT_EQ(f.shown("tutorial"), !c.tutorialDone);

    f.run(1.05);  // second step done: the first pattern is set up behind the overlay
    EXPECT_TRUE(f.shown("loadingScreen"));
    EXPECT_EQ(gm.patternList.size(), 5u);
    EXPECT_EQ(gm.gameHasFinished, !c.tutorialDone) << "set-up leaves the lock alone";
    f.run(2.9);  // 3.95 s after the load
    EXPECT_TRUE(f.shown("loadingScreen")) << "never hidden before 4 s";
    EXPECT_EQ(f.timesPlayed("music"), 0);
    f.run(0.1);
    EXPECT_FALSE(f.shown("loadingScreen"));
    EXPECT_TRUE(gm.startupDone());
    EXPECT_EQ(f.timesPlayed("music") > 0, c.musicAtEnd);
    EXPECT_EQ(gm.tutorialStep > 0, !c.tutorialDone) << "the tutorial starts when the overlay goes";
    EXPECT_EQ(gm.point, 0);
    EXPECT_EQ(gm.currentLevel, 0);
  }
}

TEST(LevelStartup, LivesLabelShowsTheRecordAsLoaded) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {2, 0}), 0, 1);
  f.startLevel();
  EXPECT_EQ(f.find("lifeText")->text(), "3");
  EXPECT_EQ(f.find("pointText")->text(), "0");
}

TEST(LevelStartup, ThemeOfThePlanetReusedCyclically) {
  struct Case {
    int planet;
    std::string theme;
  };
  const Case cases[] = {{0, "0"}, {2, "2"}, {9, "9"}, {12, "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("planet " + std::to_string(c.planet));
    LevelFlow f;
    f.prepare(flowtest::recordWith(4, {0}, false, c.planet + 1), c.planet, 0);
    f.startLevel();
    EXPECT_EQ(f.imageOf("background"), "planet-bg-" + c.theme);
    EXPECT_EQ(f.imageOf("plataformGame"), "platform-" + c.theme);
    EXPECT_EQ(f.imageOf("plataformPattern"), "platform-" + c.theme);
  }
}

struct BadCase {
  const char* what;
  const char* userText;  // nullptr: the record of one planet with one level
  int planet, levelIndex;
};

// A record that is missing or unreadable, or that lacks the planet or level being started: the
// scene says so, offers the way back to the map, and changes nothing in the store.
TEST(LevelStartup, RecordsThatCannotBePlayedAreRefused) {
  const BadCase cases[] = {
      {"no record", "", 0, 0},
      {"not JSON", "{\"id\":\"x\",\"lifes\":", 0, 0},
      {"wrong shape", "{\"lifes\":\"five\"}", 0, 0},
      {"planet beyond the record", nullptr, 1, 0},
      {"level beyond the record", nullptr, 0, 1},
      {"negative level", nullptr, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LevelFlow f;
    f.prepare(flowtest::recordWith(4, {0}), c.planet, c.levelIndex);
    if (c.userText) f.store().setText("user", c.userText);
    const std::string before = flowtest::keySnapshot(f.store());
    auto& gm = f.open();
    f.run(5);
    EXPECT_FALSE(gm.recordProblem().empty());
    EXPECT_TRUE(f.shown("problemPanel"));
    EXPECT_FALSE(f.find("problemText")->text().empty());
    EXPECT_FALSE(f.shown("loadingScreen"));
    EXPECT_FALSE(f.shown("NPCsObject"));
    EXPECT_TRUE(gm.gameHasFinished) << "the board stays locked";
    EXPECT_EQ(f.timesPlayed("music"), 0);
    EXPECT_EQ(flowtest::keySnapshot(f.store()), before);

    ASSERT_TRUE(f.tap("GoHomeProblem"));
    EXPECT_EQ(f.scene(), "SelectLevel");
  }
}

}  // namespace
