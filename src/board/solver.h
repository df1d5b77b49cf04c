// The solver: the fewest ring turns that solve a pattern, within a bound, and the plan a hint
// worker hands over. The hints themselves are board/hint_planner.h.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "board/chobi.h"
#include "board/move.h"

namespace board {

class PatternDatabase;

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
  std::uint64_t maxNodes = 200'000'000;   // layouts the exact search may look at
  std::size_t maxTableEntries = 8000000;  // per distance table, four bits each
  // Layouts a depth of the first search keeps (a beam: see solveOptimal).
  std::size_t beamWidth = 3000;
  // The beam's solution is searched further by weighted deepening while it is longer than this
  // (the pattern's budget, say), so that a search cut short still gives one that short where it can.
  int wanted = std::numeric_limits<int>::max();
  // Set from another thread to cut the search short (what was found so far comes back).
  const std::atomic<bool>* stop = nullptr;
};

struct SolveResult {
  std::vector<Move> moves;     // the shortest solution found
  int lowerBound = 0;          // no solution is shorter than this
  bool proven = false;         // moves.size() == lowerBound: the optimum
  std::uint64_t nodes = 0;     // layouts looked at
  std::size_t tableBytes = 0;  // the most the search's tables held at once
};

// The fewest moves from start to goal by iterative deepening (IDA*) on the tables' bound. A beam
// search first gives a solution to beat, most often the optimum itself, so that the deepening only
// has to show nothing is shorter; when the node budget runs out before the deepening reaches its
// length, that solution comes back with the depth proven so far.
SolveResult solveOptimal(const SolverProblem& problem, const SolveLimits& limits = {});

// A short solution within `maxNodes` layouts: greedy searches until one is found, then searches of
// lower weight try to beat it while layouts are left. Empty at the goal or when none was found.
std::vector<Move> solveWithin(const KindLayout& start, const PatternDatabase& tables, std::uint64_t maxNodes,
                              const std::atomic<bool>* stop = nullptr);

// A short solution by a beam of `width` layouts a depth (see solveOptimal): depth by depth, the
// layouts of least bound go on. Empty at the goal, or when none was found within `maxNodes` layouts.
std::vector<Move> solveBeam(const KindLayout& start, const PatternDatabase& tables, std::size_t width,
                            std::uint64_t maxNodes);

// The plan a hint worker hands over, from the set-up layout or from where a hint led: a beam of
// HintPlanner::kAheadWidth layouts a depth, most often the optimum or a move over (a weighted
// search within that many layouts where the beam finds none). Empty at the goal.
std::vector<Move> planAhead(const KindLayout& start, const PatternDatabase& tables,
                            const std::atomic<bool>* stop = nullptr);

}  // namespace board
