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

HintButton::~HintButton() { joinBuilder(); }

void HintButton::joinBuilder() {
  if (builder_.joinable()) builder_.join();
  building_.stop();
}

std::optional<board::SolverProblem> HintButton::problem() const {
  if (!gameManager || gameManager->npcs.size() != static_cast<std::size_t>(board::kCells)) return std::nullopt;
  std::vector<std::string> tags;
  for (int c = 0; c < board::kCells; ++c) tags.push_back(gameManager->tagAt(c));
  return board::solverProblem(tags, gameManager->patternToReach,
                              gameManager->currentPlanetPatternPattern.patternToReachIndex);
}

std::optional<board::Move> HintButton::hint() {
  if (!allowed()) return std::nullopt;
  const auto p = problem();
  if (!p) return std::nullopt;
  if (!planner_ || p->goal != goal_) {  // the worker has not handed this pattern's tables over yet
    planner_ = std::make_shared<board::HintPlanner>(p->goal);
    goal_ = p->goal;
  }
  return planner_->next(p->start, gameManager->cantMoves);
}

void HintButton::prepare(const board::KindLayout& goal) {
  joinBuilder();  // the last pattern's tables take a few milliseconds at most
  auto [promise, future] = engine::makeAnswer<Planner>(engine().answers());
  builder_ = std::thread(
      [goal, promise = std::move(promise)]() mutable { promise.set(std::make_shared<board::HintPlanner>(goal)); });
  building_ = start(awaitPlanner(std::move(future), goal));
}

engine::Sequence HintButton::awaitPlanner(engine::Future<Planner> future, board::KindLayout goal) {
  Planner built = co_await future;
  if (!planner_ || goal_ != goal) {
    planner_ = std::move(built);
    goal_ = goal;
  }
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
  if (gameManager) {
    const std::pair<int, int> setUp{gameManager->currentLevel, gameManager->totMoves};
    if (setUp != preparedFor_ && !gameManager->patternToReach.empty()) {
      preparedFor_ = setUp;
      if (const auto p = problem(); p && (!planner_ || p->goal != goal_)) prepare(p->goal);
    }
  }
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
