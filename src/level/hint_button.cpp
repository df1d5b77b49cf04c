// Giving a hint: the board read as the solver sees it, a plan kept per pattern, the glow shown.
#include "level/hint_button.h"

#include <string>
#include <vector>

#include "board/cells.h"
#include "board/hint_planner.h"
#include "board/pattern_database.h"
#include "board/solver.h"
#include "level/level_par.h"
#include "level/rotate_direction.h"
#include "platform/engine/workers.h"
#include "platform/engine/world.h"

namespace level {

bool HintButton::allowed() const {
  const auto* gm = gameManager;
  return gm && !rotateDirection::tutorialRunning(*gm) && !gm->gameHasFinished && !gm->isTranslating;
}

bool HintButton::shownNow() const {
  // Shown with the playing board, through its turns and solves (a tap meanwhile lights nothing),
  // so it does not blink at every move; not while the tutorial runs.
  const auto* gm = gameManager;
  return gm && !rotateDirection::tutorialRunning(*gm) && gm->NPCsObject && gm->NPCsObject->activeInHierarchy();
}

HintButton::~HintButton() { stopBuilder(); }

void HintButton::stopBuilder() {
  if (stop_) stop_->store(true);  // the tables and the search look at it often: the job ends soon
  building_.stop();
  replanned_.stop();
  tables_.reset();
  planned_ = false;
  replanning_ = false;
  wanted_.reset();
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
  if (!planner_ || p->goal != goal_) {
    // The worker has not handed this pattern's tables over yet: the planner's own small tables
    // (or the ring distances) guide a search meanwhile (large tables are never built here).
    planner_ = std::make_shared<board::HintPlanner>(p->goal, nullptr);
    goal_ = p->goal;
    wanted_.reset();  // a layout of another pattern
  }
  takePar();
  const auto move = planner_->next(p->start);
  if (move && !planner_->lastSettled()) {
    board::KindLayout after = p->start;
    board::applyMove(after, board::moveIndex(*move));
    replanFrom(after);
  }
  return move;
}

void HintButton::replanFrom(const board::KindLayout& layout) {
  if (!wanted_ || wanted_ != layout) wantedGoal_ = goal_;  // a new layout is one of the pattern now
  wanted_ = layout;
  // Taken up when the running search answers, or when that pattern's tables and plan come.
  if (!tables_ || !planned_ || replanning_ || tablesGoal_ != wantedGoal_) return;
  const board::KindLayout from = *wanted_;
  wanted_.reset();
  replanning_ = true;
  auto [promise, future] = engine::makeAnswer<std::vector<board::Move>>(engine().answers());
  engine::workers().post(
      [from, tables = tables_, stop = stop_, promise = std::move(promise)]() mutable {
        auto plan = board::planAhead(from, *tables, stop.get());
        if (!stop->load()) promise.set(std::move(plan));
      },
      engine::Lane::Long, stop_);
  replanned_ = start(awaitReplan(std::move(future), from, wantedGoal_));
}

engine::Sequence HintButton::awaitReplan(engine::Future<std::vector<board::Move>> plan, board::KindLayout from,
                                         board::KindLayout goal) {
  const std::vector<board::Move> moves = co_await plan;
  replanning_ = false;
  if (!planner_ || goal_ != goal) co_return;
  planner_->adopt(from, moves);
  if (wanted_) replanFrom(*wanted_);
}

void HintButton::takePar() {
  if (!par || !planner_ || parTakenBy_ == planner_.get() || !setUp_ || setUp_->second != goal_) return;
  for (const LevelPar::Solved& s : par->solved())
    if (s.start == setUp_->first && s.goal == setUp_->second) {
      planner_->adopt(s.start, s.moves, s.proven);
      parTakenBy_ = planner_.get();
      return;
    }
}

void HintButton::prepare(const board::SolverProblem& problem) {
  stopBuilder();
  setUp_ = {problem.start, problem.goal};
  stop_ = std::make_shared<std::atomic<bool>>(false);
  auto [tablesPromise, tablesFuture] = engine::makeAnswer<Tables>(engine().answers());
  auto [planPromise, planFuture] = engine::makeAnswer<std::vector<board::Move>>(engine().answers());
  engine::workers().post(
      [problem, stop = stop_, tablesPromise = std::move(tablesPromise),
       planPromise = std::move(planPromise)]() mutable {
        auto tables =
            std::make_shared<const board::PatternDatabase>(problem.goal, board::HintPlanner::kTableEntries, stop.get());
        if (stop->load()) return;
        tablesPromise.set(tables);  // read only from here on: the search below shares them with taps
        auto plan = board::planAhead(problem.start, *tables, stop.get());
        if (!stop->load()) planPromise.set(std::move(plan));
      },
      engine::Lane::Long, stop_);
  building_ = start(awaitPlanner(std::move(tablesFuture), std::move(planFuture), problem));
}

engine::Sequence HintButton::awaitPlanner(engine::Future<Tables> tables, engine::Future<std::vector<board::Move>> plan,
                                          board::SolverProblem problem) {
  Tables built = co_await tables;
  tables_ = built;
  tablesGoal_ = problem.goal;
  if (!planner_ || goal_ != problem.goal || !planner_->hasTables()) {
    planner_ = std::make_shared<board::HintPlanner>(problem.goal, std::move(built));
    goal_ = problem.goal;
  }
  takePar();
  const std::vector<board::Move> moves = co_await plan;
  planned_ = true;
  if (planner_ && goal_ == problem.goal) planner_->adopt(problem.start, moves);
  if (wanted_) replanFrom(*wanted_);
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
  // What a tap on the button would light: nothing while the button is not there.
  if (button && !button->activeSelf()) return "hint none";
  const auto move = hint();
  if (!move) return "hint none";
  return "hint " + std::to_string(move->centre) + (move->clockwise ? " clockwise" : " anticlockwise");
}

void HintButton::onFrame(float) {
  if (gameManager) {
    const std::pair<int, int> setUp{gameManager->currentLevel, gameManager->totMoves};
    if (setUp != preparedFor_ && !gameManager->patternToReach.empty()) {
      preparedFor_ = setUp;
      if (const auto p = problem()) prepare(*p);
    }
  }
  takePar();
  const bool show = shownNow();
  if (button && button->activeSelf() != show) button->setActive(show);
  // A hint that no longer fits the board (a ring was turned, the board locked) goes out at once.
  if (!allowed() && ringGlow && ringGlow->activeSelf()) {
    lit_.stop();
    ringGlow->setActive(false);
    if (arrowGlowL) arrowGlowL->setActive(false);
    if (arrowGlowR) arrowGlowR->setActive(false);
  }
}

}  // namespace level
