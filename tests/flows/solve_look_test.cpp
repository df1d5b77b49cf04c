// How a solve looks: rings of light over the matched cells, the next pattern laid out on time
// and fading in after, and a still screen once it is over.
#include "level/solve_look.h"

#include <gtest/gtest.h>

#include "flows/level_flow.h"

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

}  // namespace
