// Running out of moves (the offer once per level, then the lose panel), the pause menu and the
// music switch of the game scene.
#include <gtest/gtest.h>

#include <string>

#include "flows/held_lock.h"
#include "flows/level_flow.h"
#include "level/pause_menu.h"

namespace {

using leveltest::LevelFlow;

// What the video's reward does to the level (the video button comes with the rewarded video).
void grantMoreMoves(level::GameManager& gm) {
  // The count and its label are set separately, so both need the same number: the label is read
  // back as "5" by the first test. The lock that running out of moves had set is cleared here too,
  // before moreMoves() is called.
  gm.cantMoves = 5;
  gm.cantMovesText->setText("5");
  gm.gameHasFinished = false;
  gm.moreMoves();
}

TEST(LevelOutcome, TheOfferComesOncePerLevelThenTheLosePanel) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {0}));
  auto& gm = f.startLevel();
  // Taken after start-up, so a difference later on can come only from playing and losing the
  // level.
  const std::string before = flowtest::keySnapshot(f.store());
  // Must follow startLevel(): the patterns are built from the gems of the loaded scene's
  // GameManager.
  f.useOneTurnPatterns({2, 2, 2, 2, 2});

  f.spendMove();
  EXPECT_FALSE(f.shown("WinMovesObject"));
  f.spendMove();
  EXPECT_TRUE(gm.gameHasFinished);
  EXPECT_TRUE(f.shown("WinMovesObject"));
  EXPECT_FALSE(f.shown("LoseGameObject"));
  EXPECT_FALSE(f.shown("NPCsObject"));
  EXPECT_FALSE(f.shown("PatternObject"));

  grantMoreMoves(gm);
  EXPECT_TRUE(gm.hasSawAdd);
  EXPECT_FALSE(f.shown("WinMovesObject"));
  EXPECT_TRUE(f.shown("NPCsObject"));
  EXPECT_TRUE(f.shown("PatternObject"));
  EXPECT_EQ(f.find("cantMovesText")->text(), "5");
  EXPECT_EQ(gm.totMoves, 2) << "the extra moves are not part of the budget";

  // Five idle turns use up exactly the five granted moves. With hasSawAdd already set, reaching 0
  // goes to the lose panel instead of a second offer.
  for (int k = 0; k < 5; ++k) f.spendMove();
  EXPECT_TRUE(f.shown("LoseGameObject")) << "the second run-out of the level is lost at once";
  EXPECT_FALSE(f.shown("WinMovesObject"));
  EXPECT_EQ(f.timesPlayed("lose"), 1);
  // Three more seconds give a delayed write time to show up before the stores are compared.
  f.run(3);
  EXPECT_EQ(flowtest::keySnapshot(f.store()), before) << "a lost level stores nothing";

  ASSERT_TRUE(f.tap("GoHomeLose"));
  EXPECT_EQ(f.scene(), "SelectLevel");
  // A win would have given one life back, making 4 of the prepared 3.
  EXPECT_EQ(f.storedUser().lifes, 3) << "the life spent stays spent";
}

// Stars weigh the moves left against the summed budgets, and granted moves enter the first number
// but not the second. Here the budgets add up to 1. The idle turn spends that move, the grant
// gives 5, and the first solve counts all 5 because a solving turn costs nothing. The other four
// patterns add 0 each, so 5 of 1 gives three stars.
TEST(LevelOutcome, MovesLeftFromTheVideoCanMakeThreeStarsOfNothing) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({1, 0, 0, 0, 0});
  f.spendMove();
  ASSERT_TRUE(f.shown("WinMovesObject"));
  grantMoreMoves(gm);
  for (int k = 0; k < 5; ++k) f.solveAndGoOn();
  // The level ends when the fifth point reaches the bar, some time after the fifth solve.
  ASSERT_TRUE(f.runUntil([&] { return gm.levelEnded(); }, 2));
  EXPECT_EQ(gm.leftMovesCount, 5);
  EXPECT_EQ(gm.totMoves, 1);
  EXPECT_EQ(f.storedUser().planetDTO[0].levelDTOs[0].cantStar, 3);
}

TEST(LevelOutcome, TheOfferLeavesForTheMap) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {0}));
  f.startLevel();
  f.useOneTurnPatterns({1, 1, 1, 1, 1});
  f.spendMove();
  ASSERT_TRUE(f.tap("GoHomeOffer"));
  EXPECT_EQ(f.scene(), "SelectLevel");
}

TEST(LevelOutcome, PauseMenuHidesAndShowsTheBoards) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  ASSERT_TRUE(f.tap("backToHome"));
  EXPECT_TRUE(f.shown("pausePanel"));
  EXPECT_FALSE(f.shown("NPCsObject"));
  EXPECT_FALSE(f.shown("PatternObject"));
  ASSERT_TRUE(f.tap("Keep"));
  EXPECT_FALSE(f.shown("pausePanel"));
  EXPECT_TRUE(f.shown("NPCsObject"));
  EXPECT_TRUE(f.shown("PatternObject"));
  EXPECT_FALSE(gm.gameHasFinished);
  const int clicks = f.timesPlayed("click");
  EXPECT_GE(clicks, 2);

  ASSERT_TRUE(f.tap("backToHome"));
  // Taken with the menu already open, so the comparison covers the way out alone.
  const std::string before = flowtest::keySnapshot(f.store());
  ASSERT_TRUE(f.tap("GoHome"));
  EXPECT_EQ(f.scene(), "SelectLevel");
  EXPECT_EQ(flowtest::keySnapshot(f.store()), before) << "leaving stores nothing";
}

TEST(LevelOutcome, PauseMenuIsRefusedWhileTheBoardIsLocked) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {0}));
  auto& gm = f.startLevel();
  // The first budget plays no part, as the pattern is solved at once; the second pattern's 5 is
  // cut down by hand below.
  f.useOneTurnPatterns({1, 5, 5, 5, 5});

  // Locked for the tenth of a second after a solve.
  f.solve();
  ASSERT_TRUE(gm.gameHasFinished);
  const int clicks = f.timesPlayed("click");
  ASSERT_TRUE(f.tap("backToHome"));
  EXPECT_FALSE(f.shown("pausePanel"));
  EXPECT_TRUE(f.shown("NPCsObject"));
  EXPECT_EQ(f.timesPlayed("click"), clicks + 1) << "only the click plays";

  // Locked with the moves run out: the offer stays as it is.
  f.untilPlayable();
  // Leaves one move of the second pattern's five, so a single idle turn brings up the offer.
  gm.cantMoves = 1;
  f.spendMove();
  ASSERT_TRUE(f.shown("WinMovesObject"));
  // The offer's shade lies over the pause button; the buttons' own handlers refuse as well.
  f.find("backToHome")->get<level::backToHome>()->onTap();
  EXPECT_FALSE(f.shown("pausePanel"));
  EXPECT_TRUE(f.shown("WinMovesObject"));
  f.find("Keep")->get<level::Keep>()->onTap();
  EXPECT_FALSE(f.shown("NPCsObject")) << "resume refuses too";
}

struct SwitchCase {
  int stored;
  bool enabled;
  const char* image;
  int storedAfterTap;
};

TEST(LevelOutcome, MusicSwitchShowsAndFlipsTheStoredState) {
  // Only a stored 1 counts as on. A stored 2 reads as off, so the first tap writes 1 and the
  // second writes 0; the 2 is never restored.
  const SwitchCase cases[] = {{1, true, "music-on", 0}, {0, false, "music-off", 1}, {2, false, "music-off", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("SoundOn " + std::to_string(c.stored));
    LevelFlow f;
    f.prepare(flowtest::recordWith(3, {0}), 0, 0, true, c.stored);
    auto& gm = f.startLevel();
    const bool playingAtStart = gm.audioSourceBackground->isPlaying();
    EXPECT_EQ(playingAtStart, c.stored == 1);
    ASSERT_TRUE(f.tap("backToHome"));
    auto* sw = f.find("OffMusic")->get<level::OffMusic>();
    EXPECT_EQ(sw->enable, c.enabled);
    EXPECT_EQ(f.imageOf("OffMusic"), c.image);

    ASSERT_TRUE(f.tap("OffMusic"));
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(f.store().getInt("SoundOn", -1), c.storedAfterTap);
    EXPECT_EQ(sw->enable, !c.enabled);
    EXPECT_EQ(gm.audioSourceBackground->isPlaying(), !c.enabled);
    EXPECT_EQ(f.imageOf("OffMusic"), std::string(c.enabled ? "music-off" : "music-on"));

    ASSERT_TRUE(f.tap("OffMusic"));
    EXPECT_EQ(sw->enable, c.enabled);
    EXPECT_EQ(f.store().getInt("SoundOn", -1), c.enabled ? 1 : 0);
    EXPECT_EQ(gm.audioSourceBackground->isPlaying(), c.enabled);
  }
}

// A store that refuses the switch's write (another program holds it): the switch, the music and
// the store stay as they were, so what the switch shows is what is stored; the next tap, with the
// store free again, flips it by one step.
TEST(LevelOutcome, ARefusedMusicSwitchShowsWhatIsStored) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {0}), 0, 0, true, 1);
  auto& gm = f.startLevel();
  ASSERT_TRUE(f.tap("backToHome"));
  {
    flowtest::HeldLock lock(f.storePath());
    ASSERT_TRUE(f.tap("OffMusic"));
    EXPECT_EQ(f.store().getInt("SoundOn", -1), 1);
    EXPECT_EQ(f.imageOf("OffMusic"), "music-on");
    EXPECT_TRUE(gm.audioSourceBackground->isPlaying());
  }
  ASSERT_TRUE(f.tap("OffMusic"));
  EXPECT_EQ(f.store().getInt("SoundOn", -1), 0);
  EXPECT_EQ(f.imageOf("OffMusic"), "music-off");
  EXPECT_FALSE(gm.audioSourceBackground->isPlaying());
}

}  // namespace
