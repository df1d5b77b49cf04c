// How a solve looks: rings of light over the matched cells, the next pattern laid out on time
// and fading in after, and a still screen once it is over.
#include "level/solve_look.h"

#include <gtest/gtest.h>

#include "board/rings.h"
#include "flows/level_flow.h"
#include "level/game_manager_test_seam.h"
#include "level/in_place_marks.h"

namespace {

using leveltest::LevelFlow;

// Follows one solve through three moments: the glow at once, the next pattern set up while the
// glow still runs, and both effects over.
TEST(SolveLook, TheMatchedCellsGlowAndTheNextPatternFadesIn) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  f.solve();
  f.frame();
  EXPECT_TRUE(f.shown("solveGlow" + std::to_string(leveltest::kTargetCell))) << "the matched cell glows";
  for (int cell = 0; cell < board::kCells; ++cell) {
    if (cell != leveltest::kTargetCell) {
      EXPECT_FALSE(f.shown("solveGlow" + std::to_string(cell))) << cell;
    }
  }

  f.run(level::GameManager::kNextPatternSeconds + 0.02);
  EXPECT_EQ(gm.currentLevel, 1) << "the rules set the next pattern up on time";
  EXPECT_FALSE(gm.gameHasFinished);
  // The rules already accept play here although the piece is mostly transparent, so the fade must
  // never delay the board's unlocking.
  EXPECT_LT(gm.npc[0]->sprite->tint.a, 0.6f) << "its pieces are still coming in";
  EXPECT_TRUE(f.shown("solveGlow" + std::to_string(leveltest::kTargetCell))) << "while the glow finishes";

  // A full glow length on top of the time already run, so the rings are over whenever they began.
  f.run(level::SolveLook::kGlowSeconds);
  EXPECT_FLOAT_EQ(gm.npc[0]->sprite->tint.a, 1.0f);
  for (int cell = 0; cell < board::kCells; ++cell) EXPECT_FALSE(f.shown("solveGlow" + std::to_string(cell)));
}

TEST(SolveLook, TheTargetBoardsDimmingSurvivesTheFade) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  f.solveAndGoOn();
  f.run(0.05);
  f.run(1);
  std::vector<float> settled;
  // The resting alphas are recorded per cell instead of assumed to be 1, because the target board
  // dims some of its cells. A fade that ended every cell at 1 would fail the comparison after the
  // second solve.
  for (auto* cell : gm.npcR) settled.push_back(cell->sprite->tint.a);
  f.solveAndGoOn();
  f.run(1);
  for (int k = 0; k < board::kCells; ++k) EXPECT_FLOAT_EQ(gm.npcR[k]->sprite->tint.a, settled[k]) << k;
}

TEST(SolveLook, TheSolvedBoardStaysOverTheNextPatternWhileItComesIn) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  auto& gm = f.startLevel();
  std::vector<board::Level> list;
  for (int k = 0; k < 5; ++k) list.push_back(f.colourful(k * 3));
  level::GameManagerTestSeam::usePatterns(gm, list);
  f.solve();
  std::vector<std::string> solved;
  // The piece standing in each cell (the pieces' objects moved with the turn).
  for (int k = 0; k < board::kCells; ++k) solved.push_back(f.imageOf(gm.npcs[static_cast<std::size_t>(k)]->name));
  f.frame();

  f.run(level::GameManager::kNextPatternSeconds + 0.02);
  ASSERT_EQ(gm.currentLevel, 1) << "the rules set the next pattern up on time";
  EXPECT_FALSE(gm.gameHasFinished) << "and it is playable at once";
  int differ = 0;
  for (int k = 0; k < board::kCells; ++k) {
    const std::string copy = "solveStill" + std::to_string(k);
    EXPECT_TRUE(f.shown(copy)) << k;
    // The still picture shows each cell's piece as it stood at the solve, not the new pattern's.
    EXPECT_EQ(f.imageOf(copy), solved[static_cast<std::size_t>(k)]) << k;
    differ += f.imageOf(gm.npcs[static_cast<std::size_t>(k)]->name) != solved[static_cast<std::size_t>(k)] ? 1 : 0;
  }
  EXPECT_GT(differ, 10) << "the new pattern under it is another layout";
  EXPECT_GT(f.find("solveStill0")->pose.opacity, 0.8f) << "seen at first";

  f.run(level::SolveLook::kFadeInSeconds);
  for (int k = 0; k < board::kCells; ++k) EXPECT_FALSE(f.shown("solveStill" + std::to_string(k))) << k;
}

TEST(SolveLook, AfterTheLastPatternTheStillGoesWithTheGlow) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  for (int k = 0; k < 5; ++k) {
    f.solveAndGoOn();
    f.run(0.7);
  }
  EXPECT_GE(gm.currentLevel, 5);
  for (int k = 0; k < board::kCells; ++k) EXPECT_FALSE(f.shown("solveStill" + std::to_string(k))) << k;
}

// Cell 4 wants what stands in cell 5; cell 0 wants a kind that is nowhere, so turning ring 9 moves
// a piece into place and out again without solving.
TEST(InPlaceMarks, TheMarkFollowsTheTurns) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  auto& gm = f.startLevel();
  board::Level p = f.colourful(0);
  p.patternToReachIndex = {leveltest::kTargetCell, 0, 18};
  p.patternToReach[0] = gm.gems.at(7);
  p.patternToReach[18] = p.currentPattern[18];  // in place from the start
  level::GameManagerTestSeam::usePatterns(gm, std::vector<board::Level>(5, p));
  f.frame();
  auto marks = [&] {
    std::string s;
    for (int k = 0; k < board::kCells; ++k)
      if (f.shown("inPlace" + std::to_string(k))) s += std::to_string(k) + " ";
    return s;
  };
  EXPECT_EQ(marks(), "18 ");

  gm.rotate(*board::ringOf(leveltest::kSolvingRing));
  f.frame();
  EXPECT_TRUE(gm.isTranslating);
  EXPECT_EQ(marks(), "") << "nothing is in place while the ring moves";
  ASSERT_TRUE(f.runUntil([&] { return !gm.isTranslating; }, 3));
  f.frame();
  EXPECT_EQ(marks(), "4 18 ") << "the piece turned into cell 4 is marked";
  EXPECT_EQ(level::InPlaceMarks::inPlace(gm), (1u << 4) | (1u << 18));

  f.turn(leveltest::kSolvingRing);
  f.frame();
  EXPECT_EQ(marks(), "18 ") << "and no longer once it has turned on";
}

}  // namespace
