// The solver's searches: iterative deepening on the distance tables, exact and weighted.
#include "board/solver.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "board/solver_search.h"

namespace board {

// Reduces tagged boards to layouts of small kind numbers and searches those for short runs of ring
// turns. The numbering gives up early on a board whose pieces cannot fill the targets, so the
// searches start from a balanced pair of layouts. They steer by distance tables alone, so the
// tables must be built for the same goal as the one passed beside them. The optimal solver first
// takes a cheap solution, whose length then limits how deep the exact search goes.
std::optional<SolverProblem> solverProblem(const std::vector<std::string>& boardTags,
                                           const std::vector<Chobi>& patternToReach, const std::vector<int>& targets) {
  if (boardTags.size() != kCells || patternToReach.size() != kCells) return std::nullopt;
  std::map<std::string, std::uint8_t> kindOf;
  SolverProblem p;
  std::vector<bool> isTarget(kCells, false);
  for (int t : targets) {
    if (!isCell(t) || isTarget[t]) return std::nullopt;
    isTarget[t] = true;
    // Numbers start at 1 in order of first appearance among the targets, since 0 is kept for
    // fillers; a repeated tag gets its earlier number back.
    auto [it, added] = kindOf.try_emplace(patternToReach[t].tag, static_cast<std::uint8_t>(kindOf.size() + 1));
    if (added && kindOf.size() >= PatternDatabase::kMaxKinds) return std::nullopt;
    p.goal[t] = it->second;
  }
  std::array<int, PatternDatabase::kMaxKinds> balance{};
  for (int c = 0; c < kCells; ++c) {
    const auto it = kindOf.find(boardTags[c]);
    p.start[c] = it == kindOf.end() ? 0 : it->second;
    ++balance[p.start[c]];
    --balance[p.goal[c]];
  }
  // Kind 0 needs no check: both layouts have 19 cells, so it balances once the others do. Three
  // pieces of kind 1 for two targets leave 1 here and are refused.
  for (int k = 1; k < PatternDatabase::kMaxKinds; ++k)
    if (balance[k] != 0) return std::nullopt;
  return p;
}

namespace {

std::vector<Move> toMoves(const std::vector<int>& path) {
  std::vector<Move> out;
  for (int m : path) out.push_back(moveAt(m));
  return out;
}

// A short solution found cheaply: optimal when a small exact search finds it; else a greedy
// search gives one, and searches of lower weight try to beat it while it is longer than
// `wanted` moves.
std::vector<Move> quickSearch(const KindLayout& start, const KindLayout& goal, const PatternDatabase& tables,
                              int wanted, std::uint64_t& nodes, const std::atomic<bool>* stop = nullptr) {
  if (start == goal) return {};
  struct Attempt {
    int num, den;
    std::uint64_t nodes;
  };
  constexpr std::array<Attempt, 3> kFirst{{{1, 1, 15000}, {3, 1, 30000}, {6, 1, 50000000}}};
  constexpr std::array<Attempt, 4> kShorter{{{4, 1, 60000}, {3, 1, 100000}, {2, 1, 200000}, {3, 2, 300000}}};
  std::vector<int> best;
  for (const Attempt& a : kFirst) {
    search::Deepening<PatternDatabase> search(tables, a.num, a.den, a.nodes, std::numeric_limits<int>::max(), stop);
    const bool found = search.run(start, std::numeric_limits<int>::max());
    nodes += search.nodes();
    if (found) {
      best = search.path();
      break;
    }
  }
  for (const Attempt& a : kShorter) {
    if (best.empty() || static_cast<int>(best.size()) <= wanted) break;
    // The cap admits only strictly shorter paths, so a failed attempt leaves best as it was.
    search::Deepening<PatternDatabase> search(tables, a.num, a.den, a.nodes, static_cast<int>(best.size()), stop);
    if (search.run(start, std::numeric_limits<int>::max())) best = search.path();
    nodes += search.nodes();
  }
  return toMoves(best);
}

}  // namespace

std::vector<Move> solveQuick(const KindLayout& start, const KindLayout& goal, const PatternDatabase& tables,
                             int wanted) {
  std::uint64_t nodes = 0;
  return quickSearch(start, goal, tables, wanted, nodes);
}

std::vector<Move> solveWithin(const KindLayout& start, const PatternDatabase& tables, std::uint64_t maxNodes,
                              const std::atomic<bool>* stop) {
  if (tables.lowerBound(start) == 0) return {};
  return toMoves(search::within(start, tables, maxNodes, stop));
}

SolveResult solveOptimal(const SolverProblem& problem, const SolveLimits& limits) {
  SolveResult result;
  const PatternDatabase tables(problem.goal, limits.maxTableEntries, limits.stop);
  result.tableBytes = tables.bytes();
  if (problem.start == problem.goal) {
    result.proven = true;
    return result;
  }
  result.moves = quickSearch(problem.start, problem.goal, tables, limits.wanted, result.nodes, limits.stop);
  const int known = result.moves.empty() ? std::numeric_limits<int>::max() : static_cast<int>(result.moves.size());
  // The quick phase has its own node limits and may overspend maxNodes; the unsigned subtraction
  // would then wrap to a huge budget.
  const std::uint64_t left = limits.maxNodes > result.nodes ? limits.maxNodes - result.nodes : 0;
  search::Deepening<PatternDatabase> exact(tables, 1, 1, left, std::numeric_limits<int>::max(), limits.stop);
  const bool found = exact.run(problem.start, known);
  result.nodes += exact.nodes();
  if (found) {
    result.moves = toMoves(exact.path());
    result.lowerBound = static_cast<int>(result.moves.size());
  } else {
    // With a known solution of 9 moves, thresholds up to 8 that all fail give a bound of 9, which
    // proves it; running out of nodes at threshold 8 gives only 8.
    result.lowerBound = std::min(exact.provenBound(), known);
  }
  // Empty moves here mean nothing was found, as a start already at the goal returned earlier.
  result.proven = !result.moves.empty() && result.lowerBound == static_cast<int>(result.moves.size());
  return result;
}

}  // namespace board
