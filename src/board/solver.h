// The solver: the fewest ring turns that solve a pattern, within a bound, and a quick hint.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/chobi.h"
#include "board/pattern_database.h"
#include "board/solver_moves.h"

namespace board {

// A pattern as the solver sees it. Only target cells count, and only by kind, so the goal is the
// one layout with each target cell's kind in place and kind 0 everywhere else: the board holds
// exactly the pieces the targets ask for, and the rest are interchangeable.
struct SolverProblem {
  KindLayout start{};
  KindLayout goal{};
};

// Kinds numbered from the tags. Nullopt when the board does not hold exactly as many pieces of each
// kind the targets ask for as there are target cells asking (the generator always gives exactly
// that, and a ring turn keeps it).
std::optional<SolverProblem> solverProblem(const std::vector<std::string>& boardTags,
                                           const std::vector<Chobi>& patternToReach, const std::vector<int>& targets);

struct SolveLimits {
  std::uint64_t maxNodes = 60'000'000;    // layouts the exact search may look at
  std::size_t maxTableEntries = 2000000;  // per distance table, one byte each
  // The first, quick solution is searched further while it is longer than this (the pattern's
  // budget, say), so that a search cut short still gives one that short where it can.
  int wanted = std::numeric_limits<int>::max();
  // Set from another thread to cut the search short (what was found so far comes back).
  const std::atomic<bool>* stop = nullptr;
};

struct SolveResult {
  std::vector<Move> moves;  // the shortest solution found
  int lowerBound = 0;       // no solution is shorter than this
  bool proven = false;      // moves.size() == lowerBound: the optimum
  std::uint64_t nodes = 0;  // layouts looked at
  std::size_t tableBytes = 0;
};

// The fewest moves from start to goal by iterative deepening (IDA*) on the tables' bound. A quick
// weighted search first gives a solution to beat; when the node budget runs out before the
// deepening reaches its length, that solution comes back with the depth proven so far.
SolveResult solveOptimal(const SolverProblem& problem, const SolveLimits& limits = {});

// A short solution fast: the optimum when a small exact search finds it, else a weighted deepening
// search (the bound counts more than the moves made) that gives up optimality for speed, and then
// tries to beat its own solution while that is longer than `wanted`. Empty at the goal.
std::vector<Move> solveQuick(const KindLayout& start, const KindLayout& goal, const PatternDatabase& tables,
                             int wanted = 0);

// Hints for one pattern: the next move of a short solution from the layout now. Remembers its plan,
// so a player who follows every hint finishes it and never goes round in circles.
class HintPlanner {
 public:
  static constexpr std::size_t kTableEntries = 60000;
  static constexpr std::size_t kStrongTableEntries = 400000;  // once, when a plan is longer than the moves left

  explicit HintPlanner(const KindLayout& goal, std::size_t tableEntries = kTableEntries);
  // Nullopt at the goal. When the quick plan is longer than `movesLeft` (rare), larger tables are
  // built once for this goal and the plan is searched again with them.
  std::optional<Move> next(const KindLayout& now, int movesLeft = std::numeric_limits<int>::max());
  // The moves the plan still holds after `next` (for tests).
  const std::vector<Move>& plan() const { return plan_; }

 private:
  KindLayout goal_;
  std::unique_ptr<PatternDatabase> tables_;
  bool strong_ = false;     // tables_ are the large ones
  std::vector<Move> plan_;  // from `expected_` on
  KindLayout expected_{};
};

}  // namespace board
