// The idle vibration: how many pieces shake, that a shaking piece is not restarted, and when the
// repeating sequence stops for good.
#include <gtest/gtest.h>

#include <set>

#include "board_fixture.h"

namespace {

using boardtest::BoardTest;

// Counts the pieces whose animator is in the vibrating state. Each piece must have an Animator,
// since the pointer is used unchecked.
int vibrating(const boardtest::TestBoard& gm) {
  int n = 0;
  for (auto* piece : gm.npcs)
    if (piece->get<engine::Animator>()->currentTag() == "Vibrating") ++n;
  return n;
}

TEST_F(BoardTest, ACycleShakesThreeToTenDistinctPieces) {
  std::set<int> counts;
  for (int cycle = 0; cycle < 60; ++cycle) {
    // This is a copy of the engine's generator, so drawing from it leaves the engine's own
    // sequence untouched. It predicts the count only while VibrateSomeNPCs draws that count first.
    // The upper bound 11 is exclusive, giving 3 to 10.
    engine::Random replay = e.random();
    const int wanted = replay.rangeInt(3, 11);
    gm->VibrateSomeNPCs();
    e.frame(1.0f / 60);
    EXPECT_EQ(vibrating(*gm), wanted) << "cycle " << cycle << ": the picked cells repeat";
    counts.insert(wanted);
    bare.run(1.0);  // every vibration has ended
    // A piece still shaking would be counted in the next cycle, so the test stops here.
    ASSERT_EQ(vibrating(*gm), 0);
  }
  EXPECT_EQ(*counts.begin(), 3);
  EXPECT_EQ(*counts.rbegin(), 10);
}

TEST_F(BoardTest, APieceThatIsVibratingIsNotRestarted) {
  auto* vibration = gm->npcs[7]->get<level::npcRotate>();
  vibration->AnimateThis();
  e.frame(0.25f);
  const float halfway = vibration->anim->normalizedTime();
  ASSERT_GT(halfway, 0.0f);
  vibration->AnimateThis();
  // A restarted animation would be only 0.1 seconds in, behind the 0.25 seconds already measured.
  e.frame(0.1f);
  EXPECT_GT(vibration->anim->normalizedTime(), halfway);
}

TEST_F(BoardTest, TheVibrationKeepsCyclingWhileTheBoardIsStillAndUnlocked) {
  gm->start(gm->VibrateSomeNPCsCoroutine());
  int cycles = 0;
  for (int i = 0; i < 60 * 40; ++i) {
    const bool before = vibrating(*gm) > 0;
    e.frame(1.0f / 60);
    // Only the change from none shaking to some counts, so a shake lasting many frames is one
    // cycle.
    if (!before && vibrating(*gm) > 0) ++cycles;
  }
  EXPECT_GE(cycles, 40 / 8);
  EXPECT_EQ(e.runningSequences(), 1);
}

TEST_F(BoardTest, TheVibrationStopsForGoodWhenACycleBeginsLockedOrMoving) {
  gm->gameHasFinished = true;
  gm->start(gm->VibrateSomeNPCsCoroutine());
  EXPECT_EQ(e.runningSequences(), 0) << "a locked board ends it on its first step";

  gm->gameHasFinished = false;
  gm->start(gm->VibrateSomeNPCsCoroutine());
  // The sequence has to start before the turn, or it would end on its first step as above.
  turnRing(9);  // the movement runs when the next cycle would begin
  // At this speed the movement is still running after 8.1 seconds, when the next cycle is due.
  gm->speed = 0.0001f;
  bare.run(8.1);
  EXPECT_EQ(e.runningSequences(), 0);
  gm->speed = 3;
  finishMovement();
  bare.run(10);
  EXPECT_EQ(e.runningSequences(), 0) << "nothing restarts it";
}

}  // namespace
