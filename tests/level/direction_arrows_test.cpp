// The direction arrows: choosing the direction, refusing taps while locked, the tutorial's
// direction step, and the images and animation flag that show the choice.
#include <gtest/gtest.h>

#include "board_fixture.h"

namespace {

using boardtest::BoardTest;

TEST_F(BoardTest, AnArrowSelectsItsDirectionWithItsImagesAndFlag) {
  tapArrow(*right);
  EXPECT_TRUE(gm->isRotatingToRight);
  EXPECT_EQ(right->object().sprite->image, on);
  EXPECT_EQ(left->object().sprite->image, off);
  EXPECT_TRUE(right->anim->getBool("isTurningRight"));
  // Both arrows carry the same flag, and it names the direction, not the selected arrow: true puts
  // the right arrow's animator in Moving and the left one's in Still.
  EXPECT_TRUE(left->anim->getBool("isTurningRight"));
  EXPECT_EQ(bare.audio.timesPlayed(click), 1);

  tapArrow(*left);
  EXPECT_FALSE(gm->isRotatingToRight);
  EXPECT_EQ(left->object().sprite->image, on);
  EXPECT_EQ(right->object().sprite->image, off);
  EXPECT_FALSE(left->anim->getBool("isTurningRight"));
}

TEST_F(BoardTest, TappingTheSelectedArrowOnlyReplaysItsSound) {
  tapArrow(*left);
  tapArrow(*left);
  EXPECT_FALSE(gm->isRotatingToRight);
  EXPECT_EQ(left->object().sprite->image, on);
  EXPECT_EQ(bare.audio.timesPlayed(click), 2);
}

TEST_F(BoardTest, ArrowsAreRefusedWhileTheBoardIsLocked) {
  struct Case {
    bool tutorialOn;
    int step;
  };
  // Unlocking takes both the running tutorial and step 6: steps 5 and 8 fail on the step, and the
  // last case has step 6 but no tutorial.
  for (const Case c : {Case{false, 0}, Case{true, 5}, Case{true, 8}, Case{false, 6}}) {
    gm->isRotatingToRight = false;
    gm->gameHasFinished = true;
    gm->tutorialOn = c.tutorialOn;
    gm->tutorialStep = c.step;
    // Plays add up over the cases, so each case compares with its own starting count.
    const int clicks = bare.audio.timesPlayed(click);
    tapArrow(*right);
    EXPECT_FALSE(gm->isRotatingToRight) << "tutorial " << c.tutorialOn << " step " << c.step;
    EXPECT_TRUE(gm->gameHasFinished);
    EXPECT_EQ(bare.audio.timesPlayed(click), clicks) << "a refused tap makes no sound";
  }
}

TEST_F(BoardTest, AtTheTutorialsDirectionStepEitherArrowUnlocksTheBoard) {
  for (level::rotateDirection* arrow : {right, left}) {
    gm->gameHasFinished = true;
    // Starting from the opposite direction makes the tap prove a change: the right arrow starts at
    // false and must end at true, the left one the reverse.
    gm->isRotatingToRight = !arrow->right;
    gm->tutorialOn = true;
    gm->tutorialStep = 6;
    tapArrow(*arrow);
    EXPECT_FALSE(gm->gameHasFinished);
    EXPECT_EQ(gm->isRotatingToRight, arrow->right);
  }
}

TEST_F(BoardTest, ArrowsWorkWhileARingMoves) {
  // Without finishMovement in between, the tap does not wait for the turn around cell 9 to end.
  turnRing(9);
  tapArrow(*right);
  EXPECT_TRUE(gm->isRotatingToRight);
}

}  // namespace
