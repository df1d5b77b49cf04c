// Giving a hint: the board read as the solver sees it, a plan kept per pattern, the glow shown.
#include "level/hint_button.h"

#include <string>
#include <vector>

#include "board/rings.h"
#include "platform/engine/engine.h"

namespace level {

bool HintButton::allowed() const {
  const auto* gm = gameManager;
  return gm && !gm->tutorialOn && !gm->gameHasFinished && !gm->isTranslating;
}

std::optional<board::Move> HintButton::hint() {
  if (!allowed()) return std::nullopt;
  std::vector<std::string> tags;
  for (int c = 0; c < board::kCells; ++c) tags.push_back(gameManager->tagAt(c));
  const auto problem = board::solverProblem(tags, gameManager->patternToReach,
                                            gameManager->currentPlanetPatternPattern.patternToReachIndex);
  if (!problem) return std::nullopt;
  if (!planner_ || problem->goal != goal_) {
    planner_ = std::make_unique<board::HintPlanner>(problem->goal);
    goal_ = problem->goal;
  }
  return planner_->next(problem->start, gameManager->cantMoves);
}

void HintButton::give() {
  if (audio) audio->play();
  const auto move = hint();
  if (!move) return;
  lit_.stop();
  lit_ = start(light(*move));
}

engine::Sequence HintButton::light(board::Move move) {
  if (ringGlow) {
    const engine::Vec3 at = gameManager->npcA[static_cast<std::size_t>(move.centre)];
    ringGlow->position = {at.x, at.y, ringGlow->position.z};
    ringGlow->setActive(true);
  }
  if (arrowGlowL) arrowGlowL->setActive(!move.clockwise);
  if (arrowGlowR) arrowGlowR->setActive(move.clockwise);
  co_await engine::wait(kShowSeconds);
  if (ringGlow) ringGlow->setActive(false);
  if (arrowGlowL) arrowGlowL->setActive(false);
  if (arrowGlowR) arrowGlowR->setActive(false);
}

std::string HintButton::line() {
  const auto move = hint();
  if (!move) return "hint none";
  return "hint " + std::to_string(move->centre) + (move->clockwise ? " clockwise" : " anticlockwise");
}

void HintButton::onFrame(float) {
  const bool show = allowed();
  if (button && button->activeSelf() != show) button->setActive(show);
  // A hint that no longer fits the board (a ring was turned, the board locked) goes out at once.
  if (!show && ringGlow && ringGlow->activeSelf()) {
    lit_.stop();
    ringGlow->setActive(false);
    if (arrowGlowL) arrowGlowL->setActive(false);
    if (arrowGlowR) arrowGlowR->setActive(false);
  }
}

}  // namespace level
