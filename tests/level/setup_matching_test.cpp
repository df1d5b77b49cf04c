// Setting up a pattern and testing it after each move: credits, the move budget, the lock.
#include <gtest/gtest.h>

#include "board/ring_rotation.h"
#include "board_fixture.h"

namespace {

using boardtest::BoardTest;
using boardtest::makeLevel;

// All fillers but a "gem" in cell 5; ring 9 anticlockwise carries cell 5 to 4.
std::array<std::string, 19> gemInFive() {
  std::array<std::string, 19> start;
  start.fill("relleno");
  start[5] = "gem";
  return start;
}

TEST_F(BoardTest, TheLastMoveSolvesCreditsOneAndIsNotDeducted) {
  gm->createLevel(makeLevel({4}, gemInFive(), 1));
  // Starting from 6 shows that the solved pattern adds one to the credits: a plain assignment of 1
  // would not give 7.
  gm->leftMovesCount = 6;
  turnRing(9);
  finishMovement();
  // The solving move is free, so the budget of 1 is still 1. A deduction before the pattern test
  // would leave 0 and could be taken for a lost board.
  EXPECT_EQ(gm->cantMoves, 1);
  EXPECT_EQ(gm->leftMovesCount, 7);
  EXPECT_TRUE(gm->gameHasFinished);
  EXPECT_EQ(gm->events, (std::vector<std::string>{"PointAnimation"}));
  EXPECT_EQ(gm->cantMovesText->text(), "1");
}

TEST_F(BoardTest, ABudgetOfOneWithAFailingMoveLocksTheBoardAndCallsWinMoves) {
  gm->createLevel(makeLevel({4}, gemInFive(), 1));
  gm->isRotatingToRight = true;  // carries the gem to 6, not 4
  turnRing(5);
  finishMovement();
  EXPECT_EQ(gm->cantMoves, 0);
  EXPECT_EQ(gm->cantMovesText->text(), "0");
  // gameHasFinished is set by a win and by a spent budget alike. Only the recorded event tells the
  // two apart: PointAnimation for a win, winMoves here.
  EXPECT_TRUE(gm->gameHasFinished);
  EXPECT_EQ(gm->events, (std::vector<std::string>{"winMoves"}));
  turnRing(9);
  EXPECT_FALSE(gm->isTranslating) << "the locked board takes no more turns";
}

TEST_F(BoardTest, EachFailingMoveSpendsOneMoveAndShowsIt) {
  gm->createLevel(makeLevel({4}, gemInFive(), 3));
  // The budget of 3 goes to 2 and then 1. The loop stops there because a third failing move would
  // bring it to 0 and lock the board.
  for (int expected : {2, 1}) {
    turnRing(14);
    finishMovement();
    EXPECT_EQ(gm->cantMoves, expected);
    EXPECT_EQ(gm->cantMovesText->text(), std::to_string(expected));
    EXPECT_FALSE(gm->gameHasFinished);
  }
  EXPECT_TRUE(gm->events.empty());
}

TEST_F(BoardTest, TargetKindsOffTheTargetsAndFillersDoNotCount) {
  auto start = gemInFive();
  // Now there are two gems and two targets. After the turn the gems stand in 0 and 4, so a test
  // that merely counted gems would wrongly call the pattern solved.
  start[0] = "gem";
  gm->createLevel(makeLevel({4, 17}, start, 5));
  turnRing(9);  // the gem reaches 4, but 17 still holds a filler
  finishMovement();
  EXPECT_EQ(gm->cantMoves, 4);
  EXPECT_FALSE(gm->gameHasFinished);
}

TEST_F(BoardTest, TotalMovesIsTheSumOfTheBudgetsSetUpSoFar) {
  // The fixture may have set up levels already, so only the growth from here on is compared.
  const int baseline = gm->totMoves;
  for (int budget : {14, 13, 12}) gm->createLevel(makeLevel({4}, gemInFive(), budget));
  EXPECT_EQ(gm->totMoves - baseline, 14 + 13 + 12);
  // The total adds up to 39, but the current budget is replaced by each set-up and ends at the
  // last one, 12.
  EXPECT_EQ(gm->cantMoves, 12);
  EXPECT_EQ(gm->cantMovesText->text(), "12");
}

TEST_F(BoardTest, SetUpPutsEveryPieceBackInItsOwnCellWithTheNewLayout) {
  // These turns mix the board so that the set-up has something to undo.
  for (int centre : {9, 4, 13}) {
    turnRing(centre);
    finishMovement();
  }
  // npcs follows the cells and npc keeps each piece under its own number. If cell 9 still held its
  // own piece, the checks below could pass without any reset.
  ASSERT_NE(gm->npcs[9], gm->npc[9]);
  auto start = gemInFive();
  gm->createLevel(makeLevel({4, 12}, start, 8));
  for (int k = 0; k < 19; ++k) {
    EXPECT_EQ(gm->npcs[k], gm->npc[k]) << "cell " << k;
    EXPECT_EQ(gm->npc[k]->position, gm->npcA[k]) << "cell " << k;
    EXPECT_EQ(gm->npcsR[k], gm->npcR[k]) << "cell " << k;
    EXPECT_EQ(gm->npc[k]->tag, start[k]);
    const bool target = k == 4 || k == 12;
    EXPECT_EQ(gm->npcR[k]->tag, target ? "gem" : "relleno");
    // Target cells of the pattern board get image 60 and the others image 50. The tint check below
    // expects the default colour on targets only.
    EXPECT_EQ(gm->npcR[k]->sprite->image, engine::ImageId{target ? 60 : 50});
    EXPECT_EQ(gm->targetMark[k]->activeSelf(), target) << "cell " << k;
    EXPECT_EQ(gm->npcR[k]->sprite->tint == engine::Color{}, target) << "non-target cells are dimmed";
  }
}

TEST_F(BoardTest, HomePositionsAreWhereThePiecesStoodAtStartUp) {
  // Each piece gets a different x, so a home stored under the wrong index would be noticed.
  for (int k = 0; k < 19; ++k) gm->npc[k]->position = {float(k), 1, 0};
  gm->getInitialPosition();
  for (int k = 0; k < 19; ++k) EXPECT_EQ(gm->npcA[k], (engine::Vec3{float(k), 1, 0}));
}

TEST_F(BoardTest, PatternOnLiftsBothBoardsAndPlatformsAndChangesNothingElse) {
  // A turn first makes npcs differ from npc, so the layer change is checked on a board whose
  // pieces have left their own cells.
  turnRing(9);
  finishMovement();
  const auto before = tags();
  gm->patternOn();
  for (int k = 0; k < 19; ++k) {
    EXPECT_EQ(gm->npcs[k]->layer(), engine::Layer::Tutorial);
    EXPECT_EQ(gm->npcsR[k]->layer(), engine::Layer::Tutorial);
    EXPECT_EQ(gm->npcs[k]->position, gm->npcA[k]);
  }
  EXPECT_EQ(gm->plataformGame->layer(), engine::Layer::Tutorial);
  EXPECT_EQ(gm->plataformPattern->layer(), engine::Layer::Tutorial);
  EXPECT_EQ(tags(), before);
}

}  // namespace
