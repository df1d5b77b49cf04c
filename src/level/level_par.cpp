// The par worker: one thread per level solves the five patterns in turn and hands the sum back.
#include "level/level_par.h"

#include <string>
#include <utility>

#include "board/solver.h"
#include "level/game_manager.h"
#include "platform/engine/answers.h"
#include "platform/engine/engine.h"

namespace level {

namespace {

// Works out a level's par on a worker thread and shows it beside the player's own move count.
// startSolving turns the patterns into jobs the thread owns, the thread adds up the plans, and a
// waiting sequence takes the answer and refreshes the texts. A shared stop flag lets the owner cut
// the search short before joining the thread.
struct ParJob {
  board::SolverProblem problem;
};

LevelParAnswer solveAll(const std::vector<ParJob>& jobs, const std::atomic<bool>& stop) {
  LevelParAnswer answer;
  for (const ParJob& job : jobs) {
    board::SolveLimits limits;
    limits.wanted = 0;  // shorten the first plan always: a par cut short shows the best found
    limits.stop = &stop;
    const board::SolveResult r = board::solveOptimal(job.problem, limits);
    // An empty plan is a real answer only when the start already equals the goal; otherwise no
    // plan was found and the sum is no par.
    if (r.moves.empty() && job.problem.start != job.problem.goal) answer.solved = false;
    answer.moves += static_cast<int>(r.moves.size());
    // One unproven plan makes the whole sum an upper bound: 4 proven and 6 unproven moves show as
    // "≤ 10".
    answer.proven = answer.proven && r.proven;
  }
  return answer;
}

}  // namespace

LevelPar::~LevelPar() { stopWorker(); }

void LevelPar::stopWorker() {
  // Raised before the join, which would otherwise wait for the full search.
  if (stop_) stop_->store(true);
  if (worker_.joinable()) worker_.join();
  waiting_.stop();
}

void LevelPar::startSolving(const std::vector<board::Level>& patterns) {
  stopWorker();
  // Cleared at once so the par of earlier patterns never stands for the new ones.
  answer_.reset();
  refresh();
  std::vector<ParJob> jobs;
  for (const board::Level& p : patterns) {
    std::vector<std::string> tags;
    for (const board::Chobi& c : p.currentPattern) tags.push_back(c.tag);
    const auto problem = board::solverProblem(tags, p.patternToReach, p.patternToReachIndex);
    if (!problem) return;  // not a pattern of the generator: no par to show
    jobs.push_back({*problem});
  }
  auto [promise, future] = engine::makeAnswer<LevelParAnswer>(engine().answers());
  // A fresh flag for each worker, since the previous one may already be raised.
  stop_ = std::make_shared<std::atomic<bool>>(false);
  worker_ = std::thread([jobs = std::move(jobs), stop = stop_, promise = std::move(promise)]() mutable {
    LevelParAnswer answer = solveAll(jobs, *stop);
    if (!stop->load()) promise.set(answer);
  });
  waiting_ = start(awaitAnswer(std::move(future)));
}

engine::Sequence LevelPar::awaitAnswer(engine::Future<LevelParAnswer> future) {
  LevelParAnswer answer = co_await future;
  // An unsolved answer is dropped, so the line keeps saying it is being worked out.
  if (answer.solved) answer_ = answer;
  refresh();
}

std::string LevelPar::bestPossibleLine(const std::optional<LevelParAnswer>& answer) {
  if (!answer) return "Best possible: working it out…";
  return std::string("Best possible: ") + (answer->proven ? "" : "≤ ") + std::to_string(answer->moves);
}

void LevelPar::refresh() {
  if (yourMovesText && gameManager) yourMovesText->setText("Your moves: " + std::to_string(gameManager->movesMade));
  if (bestPossibleText) bestPossibleText->setText(bestPossibleLine(answer_));
}

}  // namespace level
