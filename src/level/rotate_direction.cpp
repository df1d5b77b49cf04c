// Direction arrows: a tap selects the arrow's direction unless the board is locked (the
// tutorial's direction step excepted, where the tap also unlocks the board) or the tutorial is
// running another step.
#include "level/rotate_direction.h"

#include "board/tutorial_steps.h"
#include "level/game_manager_board.h"
#include "platform/engine/game_object.h"

namespace level {

using namespace board;

// The arrow's image follows the direction in play whoever set it (a tap, the tutorial's steps).
void rotateDirection::onStart() {
  if (gameManager) object().setImage(right == gameManager->isRotatingToRight ? bgOn : bgOff);
}

bool rotateDirection::tutorialRunning(const GameManagerBoard& gm) {
  return gm.tutorialOn && gm.tutorialStep != tutorial_step::kNotStarted && gm.tutorial != nullptr &&
         gm.tutorial->activeSelf();
}

void rotateDirection::onTap() {
  if (gameManager == nullptr) return;
  if (gameManager->tutorialOn && gameManager->tutorialStep == tutorial_step::kChangeDirection) {
    gameManager->isRotatingToRight = right;
    gameManager->gameHasFinished = false;
  } else {
    if (gameManager->gameHasFinished) return;
    // While the tutorial is telling which direction is on, that direction stays on: the arrows
    // wait for the step that asks for a change.
    if (tutorialRunning(*gameManager)) return;
    gameManager->isRotatingToRight = right;
  }
  object().setImage(bgOn);
  if (audio) audio->play();
}

void rotateDirection::onFrame(float) {
  if (gameManager == nullptr) return;
  object().setImage(right == gameManager->isRotatingToRight ? bgOn : bgOff);
  if (anim) anim->setBool("isTurningRight", gameManager->isRotatingToRight);
}

}  // namespace level
