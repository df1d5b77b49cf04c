// The par worker: a long job on the worker pool solves the five patterns in turn and hands the sum
// back.
#include "level/level_par.h"

#include <string>
#include <utility>

#include "board/solver.h"
#include "level/game_manager.h"
#include "platform/engine/answers.h"
#include "platform/engine/workers.h"
#include "platform/engine/world.h"
#include "profile/keys.h"
#include "profile/par_marks.h"

namespace level {

namespace {

struct ParJob {
  board::SolverProblem problem;
};

// `onSolved` is called on the worker with each pattern's result as it comes.
LevelParAnswer solveAll(const std::vector<ParJob>& jobs, const std::atomic<bool>& stop,
                        const std::function<void(const ParJob&, const board::SolveResult&)>& onSolved) {
  if (LevelParTestSeam::beforeSolving) LevelParTestSeam::beforeSolving(stop);
  std::uint64_t layouts = 0;
  LevelParAnswer answer;
  for (const ParJob& job : jobs) {
    board::SolveLimits limits;
    limits.stop = &stop;
    const board::SolveResult r = board::solveOptimal(job.problem, limits);
    // The flag is looked at again after the search, since a stopped search may have returned early
    // with a partial result.
    if (!stop.load()) onSolved(job, r);
    // No moves is a full solution only when the pattern starts at its goal. Otherwise nothing was
    // found, and awaitAnswer drops the whole sum.
    if (r.moves.empty() && job.problem.start != job.problem.goal) answer.solved = false;
    answer.moves += static_cast<int>(r.moves.size());
    answer.proven = answer.proven && r.proven;
    answer.found.push_back(static_cast<int>(r.moves.size()));
    answer.lower.push_back(r.lowerBound);
    layouts += r.nodes;
  }
  if (LevelParTestSeam::afterSolving) LevelParTestSeam::afterSolving(layouts);
  return answer;
}

}  // namespace

LevelPar::~LevelPar() { stopWorker(); }

void LevelPar::stopWorker() {
  // The job shares this flag and ends by itself. Stopping waiting_ as well keeps an answer already
  // on its way from being written here.
  if (stop_) stop_->store(true);
  waiting_.stop();
}

void LevelPar::startSolving(const std::vector<board::Level>& patterns) {
  // The old wait must end before answer_ is cleared, or a late answer could fill it with the
  // previous patterns' par.
  stopWorker();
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
  // Each job gets its own flag and list. Reusing the old flag by setting it back to false would
  // let a replaced job carry on.
  stop_ = std::make_shared<std::atomic<bool>>(false);
  solved_ = std::make_shared<std::vector<Solved>>();
  // Each pattern's solution goes to the main loop as soon as it is found, for the hints.
  auto handOver = [queue = engine().answers(), solved = solved_, stop = stop_](const ParJob& job,
                                                                               const board::SolveResult& r) {
    // The worker never touches the list itself: the push runs on the main loop. The flag is
    // checked there again, because the job may be replaced between the post and its turn.
    queue->post([solved, stop, s = Solved{job.problem.start, job.problem.goal, r.moves, r.proven}]() mutable {
      if (!stop->load()) solved->push_back(std::move(s));
    });
  };
  // The job captures shared pointers and its own copies, not this component, so it may outlive it.
  engine::workers().post(
      [jobs = std::move(jobs), stop = stop_, handOver, promise = std::move(promise)]() mutable {
        LevelParAnswer answer = solveAll(jobs, *stop, handOver);
        if (!stop->load()) promise.set(answer);
      },
      engine::Lane::Long, stop_);
  waiting_ = start(awaitAnswer(std::move(future)));
}

engine::Sequence LevelPar::awaitAnswer(engine::Future<LevelParAnswer> future) {
  LevelParAnswer answer = co_await future;
  if (answer.solved) answer_ = answer;
  refresh();
}

// With found {5, 7}, lower {5, 6} and played {6, 6}, the best are 5 and 6: 11 moves, proven. With
// played {6, -1} the second stays 7, above its bound of 6, so the sum is 12 and unproven.
LevelParAnswer LevelPar::withPlayed(const LevelParAnswer& worker, const std::vector<int>& played) {
  LevelParAnswer out = worker;
  if (worker.found.size() != worker.lower.size()) return out;
  out.moves = 0;
  out.proven = true;
  for (std::size_t i = 0; i < worker.found.size(); ++i) {
    int best = worker.found[i];
    if (i < played.size() && played[i] >= 0 && played[i] < best) best = played[i];
    out.found[i] = best;
    out.moves += best;
    out.proven = out.proven && best <= worker.lower[i];
  }
  return out;
}

std::optional<LevelParAnswer> LevelPar::shown() const {
  if (!answer_) return std::nullopt;
  // The pattern in play has a move count too, but it is unfinished. With patternsSolved at 2, only
  // indexes 0 and 1 pass their counts and the rest pass -1.
  std::vector<int> played;
  if (gameManager)
    for (std::size_t i = 0; i < gameManager->movesByPattern.size(); ++i)
      played.push_back(static_cast<int>(i) < gameManager->patternsSolved ? gameManager->movesByPattern[i] : -1);
  return withPlayed(*answer_, played);
}

bool LevelPar::parMet() const {
  const auto par = shown();
  if (!par || !par->proven || !gameManager) return false;
  // Without this a level under way would pass: 3 moves made so far are fewer than a par of 20.
  if (gameManager->patternsSolved < static_cast<int>(par->found.size())) return false;
  return gameManager->movesMade <= par->moves;
}

void LevelPar::levelWon() {
  // won_ stays set, so if the answer is still to come, the refresh in awaitAnswer does the
  // marking.
  won_ = true;
  refresh();
}

std::string LevelPar::bestPossibleLine(const std::optional<LevelParAnswer>& answer) {
  if (!answer) return "Best possible: working it out…";
  return std::string("Best possible: ") + (answer->proven ? "" : "≤ ") + std::to_string(answer->moves);
}

void LevelPar::refresh() {
  if (yourMovesText && gameManager) yourMovesText->setText("Your moves: " + std::to_string(gameManager->movesMade));
  if (bestPossibleText) bestPossibleText->setText(bestPossibleLine(shown()));
  const bool inPar = won_ && parMet();
  if (parMark && parMark->activeSelf() != inPar) parMark->setActive(inPar);
  if (inPar && !marked_) {
    // Set before the store is written, so later refreshes neither write the mark again nor repeat
    // a failed attempt.
    marked_ = true;
    // The level this scene was opened for, whatever another copy of the game stored since.
    platform::KeyValueStore& store = engine().store();
    const int planet =
        gameManager ? gameManager->currentPlanetPattern : store.get(profile::keys::kCurrentPlanetPattern);
    const int level = gameManager ? gameManager->levelPlayed : store.get(profile::keys::kCurrentLevel);
    if (!profile::markLevelInPar(store, planet, level))
      engine().log().write("par: the level played in par could not be stored");
  }
}

}  // namespace level
