// Direction arrows: a tap selects the arrow's direction unless the board is locked (the
// tutorial's direction step excepted, where the tap also unlocks the board).
#include "board/rotate_direction.h"

#include "board/game_manager_board.h"
#include "board/tutorial_steps.h"
#include "platform/engine/game_object.h"

namespace board {

void rotateDirection::onStart() {
  if (gameManager && right != gameManager->isRotatingToRight) object().setImage(bgOn);
}

void rotateDirection::onTap() {
  if (gameManager == nullptr) return;
  if (gameManager->tutorialOn && gameManager->tutorialStep == tutorial_step::kChangeDirection) {
    gameManager->isRotatingToRight = right;
    gameManager->gameHasFinished = false;
  } else {
    if (gameManager->gameHasFinished) return;
    gameManager->isRotatingToRight = right;
  }
  object().setImage(bgOn);
  if (audio) audio->play();
}

void rotateDirection::onFrame(float) {
  if (gameManager == nullptr) return;
  if (right != gameManager->isRotatingToRight) object().setImage(bgOff);
  if (anim) anim->setBool("isTurningRight", gameManager->isRotatingToRight);
}

}  // namespace board
