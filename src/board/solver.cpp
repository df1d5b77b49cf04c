// The solver's searches: iterative deepening on the distance tables, exact and weighted.
#include "board/solver.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <tuple>

#include "board/hint_planner.h"
#include "board/pattern_database.h"
#include "board/solver_search.h"

namespace board {

std::optional<SolverProblem> solverProblem(const std::vector<std::string>& boardTags,
                                           const std::vector<Chobi>& patternToReach, const std::vector<int>& targets) {
  if (boardTags.size() != kCells || patternToReach.size() != kCells) return std::nullopt;
  std::map<std::string, std::uint8_t> kindOf;
  SolverProblem p;
  std::vector<bool> isTarget(kCells, false);
  for (int t : targets) {
    if (!isCell(t) || isTarget[t]) return std::nullopt;
    isTarget[t] = true;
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
    search::Deepening<PatternDatabase> search(tables, a.num, a.den, a.nodes, static_cast<int>(best.size()), stop);
    if (search.run(start, std::numeric_limits<int>::max())) best = search.path();
    nodes += search.nodes();
  }
  return toMoves(best);
}

constexpr std::uint64_t kFirstExact = 15000;
// The optimum's first round: tables of this many entries a group, and this many layouts.
constexpr std::size_t kFirstRoundEntries = 2000000;
constexpr std::uint64_t kFirstRoundNodes = 3000000;
constexpr std::uint64_t kBeamDepths = 20;  // a beam's usual depth, for its share of the layouts
constexpr std::uint64_t kBeamNodes = 500000;

// A short solution by a beam: depth by depth, every move from each layout kept, the same layout
// once, and only the `width` layouts of least bound (then least distance sum) go on to the next
// depth. Far shorter than a weighted deepening's for the same work, often the optimum, which the
// exact search then only has to prove. Empty when none was found within kMaxDepth moves or
// `maxNodes` layouts.
std::vector<Move> beamSearch(const KindLayout& start, const PatternDatabase& tables, std::size_t width,
                             std::uint64_t& nodes, std::uint64_t maxNodes, const std::atomic<bool>* stop) {
  const std::uint64_t limit = nodes + maxNodes;
  using State = PatternDatabase::State;
  struct Node {
    State state;
    int h, sum;
    std::uint32_t parent;  // index in the depth before
    int move;
  };
  std::vector<std::vector<std::pair<std::uint32_t, int>>> steps;  // (parent, move) per depth
  std::vector<Node> layer{{tables.stateOf(start), 0, 0, 0, -1}};
  std::tie(layer[0].h, layer[0].sum) = tables.bounds(layer[0].state);
  std::vector<Node> next;
  for (int depth = 1; depth <= search::kMaxDepth && !layer.empty(); ++depth) {
    if ((stop && stop->load(std::memory_order_relaxed)) || nodes > limit) return {};
    next.clear();
    for (std::uint32_t i = 0; i < layer.size(); ++i)
      for (int m = 0; m < kMoveCount; ++m) {
        if (!worthTrying(m, layer[i].move, 1)) continue;
        Node c{tables.after(layer[i].state, m), 0, 0, i, m};
        std::tie(c.h, c.sum) = tables.bounds(c.state);
        ++nodes;
        if (c.h == 0) {
          std::vector<Move> out(static_cast<std::size_t>(depth));
          out[static_cast<std::size_t>(depth - 1)] = moveAt(m);
          for (int d = depth - 1, at = static_cast<int>(i); d > 0; --d) {
            const auto [parent, move] = steps[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(at)];
            out[static_cast<std::size_t>(d - 1)] = moveAt(move);
            at = static_cast<int>(parent);
          }
          return out;
        }
        next.push_back(c);
      }
    std::sort(next.begin(), next.end(), [](const Node& a, const Node& b) { return a.state < b.state; });
    next.erase(std::unique(next.begin(), next.end(), [](const Node& a, const Node& b) { return a.state == b.state; }),
               next.end());
    auto better = [](const Node& a, const Node& b) {
      if (a.h != b.h) return a.h < b.h;
      if (a.sum != b.sum) return a.sum < b.sum;
      return a.state < b.state;
    };
    if (next.size() > width) {
      std::nth_element(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(width), next.end(), better);
      next.resize(width);
    }
    std::vector<std::pair<std::uint32_t, int>> step;
    for (const Node& n : next) step.emplace_back(n.parent, n.move);
    steps.push_back(std::move(step));
    layer.swap(next);
  }
  return {};
}

}  // namespace

std::vector<Move> planAhead(const KindLayout& start, const PatternDatabase& tables, const std::atomic<bool>* stop) {
  if (tables.lowerBound(start) == 0) return {};
  std::uint64_t nodes = 0;
  std::vector<Move> plan = beamSearch(start, tables, HintPlanner::kAheadWidth, nodes, HintPlanner::kAheadNodes, stop);
  if (plan.empty()) plan = toMoves(search::within(start, tables, HintPlanner::kAheadNodes, stop));
  return plan;
}

std::vector<Move> solveBeam(const KindLayout& start, const PatternDatabase& tables, std::size_t width,
                            std::uint64_t maxNodes) {
  std::uint64_t nodes = 0;
  return beamSearch(start, tables, width, nodes, maxNodes, nullptr);
}

std::vector<Move> solveWithin(const KindLayout& start, const PatternDatabase& tables, std::uint64_t maxNodes,
                              const std::atomic<bool>* stop) {
  if (tables.lowerBound(start) == 0) return {};
  return toMoves(search::within(start, tables, maxNodes, stop));
}

SolveResult solveOptimal(const SolverProblem& problem, const SolveLimits& limits) {
  SolveResult result;
  if (problem.start == problem.goal) {
    result.proven = true;
    return result;
  }
  // Most patterns are settled on small tables, quick to build; the large ones are built only for
  // what those leave open, and their deepening starts at the depth already proven.
  const std::size_t firstEntries = std::min(limits.maxTableEntries, kFirstRoundEntries);
  auto tables = std::make_unique<const PatternDatabase>(problem.goal, firstEntries, limits.stop);
  result.tableBytes = tables->bytes();
  auto left = [&] { return limits.maxNodes > result.nodes ? limits.maxNodes - result.nodes : 0; };
  // A pattern a few moves deep is settled by a small exact search at once.
  {
    search::Deepening<PatternDatabase> first(*tables, 1, 1, std::min<std::uint64_t>(kFirstExact, limits.maxNodes),
                                             std::numeric_limits<int>::max(), limits.stop);
    const bool found = first.run(problem.start, std::numeric_limits<int>::max());
    result.nodes += first.nodes();
    if (found) {
      result.moves = toMoves(first.path());
      result.lowerBound = static_cast<int>(result.moves.size());
      result.proven = true;
      return result;
    }
  }
  // The beam takes half of what is left, or kBeamNodes where that is less: a solution to show
  // whatever the budget (each depth looks at about 13 layouts a kept one).
  const std::uint64_t forBeam = std::max(left() / 2, kBeamNodes);
  const std::size_t width =
      static_cast<std::size_t>(std::min<std::uint64_t>(limits.beamWidth, forBeam / (kMoveCount * kBeamDepths)));
  result.moves = beamSearch(problem.start, *tables, width, result.nodes, forBeam, limits.stop);
  if (result.moves.empty() || static_cast<int>(result.moves.size()) > limits.wanted)
    if (auto quick = quickSearch(problem.start, problem.goal, *tables, limits.wanted, result.nodes, limits.stop);
        !quick.empty() && (result.moves.empty() || quick.size() < result.moves.size()))
      result.moves = std::move(quick);
  const int known = result.moves.empty() ? std::numeric_limits<int>::max() : static_cast<int>(result.moves.size());
  int proven = 0;
  for (int round = 0; round < 2; ++round) {
    const bool last = round == 1 || firstEntries == limits.maxTableEntries;
    if (round == 1) {
      tables.reset();  // the small tables go before the large are built: never both at once
      tables = std::make_unique<const PatternDatabase>(problem.goal, limits.maxTableEntries, limits.stop);
      result.tableBytes = std::max(result.tableBytes, tables->bytes());
    }
    search::Deepening<PatternDatabase> exact(*tables, 1, 1, last ? left() : std::min(left(), kFirstRoundNodes),
                                             std::numeric_limits<int>::max(), limits.stop);
    const bool found = exact.run(problem.start, known, proven);
    result.nodes += exact.nodes();
    if (found) {
      result.moves = toMoves(exact.path());
      result.lowerBound = static_cast<int>(result.moves.size());
      break;
    }
    proven = std::max(proven, exact.provenBound());
    result.lowerBound = std::min(proven, known);
    if (last || result.lowerBound >= known || left() == 0 || (limits.stop && limits.stop->load())) break;
  }
  result.proven = !result.moves.empty() && result.lowerBound == static_cast<int>(result.moves.size());
  return result;
}

}  // namespace board
