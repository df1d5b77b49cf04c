// Turning a ring on the board: accepted and refused taps, the animated movement and its end.
#include <gtest/gtest.h>

#include "board/ring_rotation.h"
#include "board/rings.h"
#include "board_fixture.h"

namespace {

using boardtest::BoardTest;
using boardtest::namedCells;

// Each ring is turned in both directions. The expected layout comes from board::afterTurn, so the
// animated path is held to the plain calculation of the same turn.
TEST_F(BoardTest, EveryRingTurnsBothWaysAndPiecesLandOnTheHomeOfTheirNewCell) {
  for (const auto& entry : board::kRings) {
    for (bool clockwise : {false, true}) {
      // A fresh level before each turn puts the named pieces back, so no result depends on the
      // turn before. The budget of 50 leaves plenty after the one move made here.
      gm->createLevel(boardtest::makeLevel({0}, namedCells(), 50));
      gm->isRotatingToRight = clockwise;
      turnRing(entry.centre);
      ASSERT_TRUE(gm->isTranslating);
      finishMovement();
      ASSERT_FALSE(gm->isTranslating);
      EXPECT_EQ(tags(), board::afterTurn(namedCells(), entry.ring, clockwise))
          << "ring " << entry.centre << (clockwise ? " clockwise" : " anticlockwise");
      // npcs is indexed by cell and holds the piece now standing there, while npcA holds the
      // cell's home. The comparison is exact, so a piece must be set on its home, not merely come
      // near it.
      for (int c = 0; c < 19; ++c) EXPECT_EQ(gm->npcs[c]->position, gm->npcA[c]) << "cell " << c;
      // The temporary slots hold the turning pieces during a movement and must be empty once it
      // ends.
      EXPECT_EQ(gm->tmpNpcGO[0], nullptr);
    }
  }
}

TEST_F(BoardTest, AnAcceptedTapPlaysTheTurnSoundOnceAtSevenTenths) {
  turnRing(9);
  finishMovement();
  // This has to stop the test when it fails, because back() on an empty list of played sounds is
  // undefined.
  ASSERT_EQ(turnSounds(), 1);
  const auto& played = bare.audio.played().back();
  EXPECT_EQ(played.clip, turn.id);
  EXPECT_FLOAT_EQ(played.volume, 0.7f);
}

TEST_F(BoardTest, ASecondQuickTapIsDroppedAndTheBoardShowsTheFirstTurnOnly) {
  turnRing(9);
  // At three units a second this frame carries a piece only 0.05 units, so the second tap arrives
  // while the first turn is still running.
  e.frame(1.0f / 60);
  turnRing(4);
  finishMovement();
  EXPECT_EQ(tags(), board::afterTurn(namedCells(), *board::ringOf(9), false));
  EXPECT_EQ(turnSounds(), 1) << "a dropped tap makes no sound";
  EXPECT_EQ(gm->cantMoves, 9) << "one move counted";
}

TEST_F(BoardTest, TapsOnALockedBoardAreDroppedWithoutASound) {
  gm->gameHasFinished = true;
  turnRing(9);
  EXPECT_FALSE(gm->isTranslating);
  finishMovement();
  EXPECT_EQ(tags(), namedCells());
  EXPECT_EQ(turnSounds(), 0);
}

TEST_F(BoardTest, TheRingHandlerOfACellTurnsThatCellsRing) {
  engine::GameObject& area = e.create("rotate13");
  // The handler is given the cell number 13 and needs its gameManager set before a tap can reach
  // the board.
  auto& handler = area.add<level::RotateRing>(13);
  handler.gameManager = gm;
  handler.onTap();
  finishMovement();
  EXPECT_EQ(tags(), board::afterTurn(namedCells(), *board::ringOf(13), false));
}

TEST_F(BoardTest, ALongFrameEndsTheMovementAtOnce) {
  turnRing(5);
  e.frame(1.0f / 60);
  EXPECT_TRUE(gm->isTranslating) << "a short frame only moves the pieces part of the way";
  // Two seconds at three units a second allow a step of 6 units. The step must stop at the home
  // position instead of running past it.
  e.frame(2.0f);
  EXPECT_FALSE(gm->isTranslating);
  EXPECT_EQ(tags(), board::afterTurn(namedCells(), *board::ringOf(5), false));
}

TEST_F(BoardTest, TheMovementWaitsForTheFramesAndKeepsToItsSpeed) {
  turnRing(9);
  // The position is copied here because the piece itself moves in the next frame.
  const engine::Vec3 from = gm->tmpNpcGO[0]->position;
  e.frame(0.1f);
  // Three units a second: a tenth of a second carries a piece 0.3 units along its way.
  EXPECT_NEAR(engine::distance(from, gm->tmpNpcGO[0]->position), 0.3f, 1e-4f);
  EXPECT_TRUE(gm->isTranslating);
}

TEST_F(BoardTest, ChangingTheDirectionDuringAMovementAppliesFromTheNextTap) {
  turnRing(9);
  e.frame(1.0f / 60);
  // The flag is read when a turn starts. The running turn therefore ends anticlockwise, and only
  // the second tap on ring 9 goes clockwise, which restores the first layout.
  gm->isRotatingToRight = true;
  finishMovement();
  const auto afterFirst = board::afterTurn(namedCells(), *board::ringOf(9), false);
  EXPECT_EQ(tags(), afterFirst);
  turnRing(9);
  finishMovement();
  EXPECT_EQ(tags(), namedCells()) << "the clockwise turn undoes the anticlockwise one";
}

TEST_F(BoardTest, AMovementThatHasBegunCompletesEvenIfTheBoardLocksMeanwhile) {
  turnRing(10);
  e.frame(1.0f / 60);
  gm->gameHasFinished = true;
  finishMovement();
  EXPECT_FALSE(gm->isTranslating);
  EXPECT_EQ(tags(), board::afterTurn(namedCells(), *board::ringOf(10), false));
}

// The end of a movement tells the tutorial before the pattern is tested (the hook sees the
// moves of before the test); which step starts depends on the tutorial step.
TEST_F(BoardTest, TutorialHooksFireBeforeThePatternTest) {
  struct Case {
    bool tutorialOn;
    int step;
    const char* hook;  // "" for none
  };
  // Step 5 starts one hook and steps 6 and 7 share the other. Steps 4 and 8 lie just outside that
  // range, and the last row shows that step 5 does nothing with the tutorial off.
  const Case cases[] = {
      {true, 5, "six at 10"}, {true, 6, "eight at 10"}, {true, 7, "eight at 10"}, {true, 4, ""},
      {true, 8, ""},          {false, 5, ""},
  };
  for (const Case& c : cases) {
    gm->createLevel(boardtest::makeLevel({0}, namedCells(), 10));
    gm->events.clear();
    gm->tutorialOn = c.tutorialOn;
    gm->tutorialStep = c.step;
    turnRing(9);
    finishMovement();
    const std::vector<std::string> want = *c.hook ? std::vector<std::string>{c.hook} : std::vector<std::string>{};
    EXPECT_EQ(gm->events, want) << "tutorial " << c.tutorialOn << " step " << c.step;
    // The hook text records 10 moves and the count is 9 afterwards, so the deduction came after
    // the hook.
    EXPECT_EQ(gm->cantMoves, 9) << "the pattern test ran after the hook";
  }
}

}  // namespace
