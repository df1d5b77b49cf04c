// The solver's searches: iterative deepening on the distance tables, exact and weighted.
#include "board/solver.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <tuple>

#include "board/hint_planner.h"
#include "board/key_set.h"
#include "board/pattern_database.h"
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

constexpr std::uint64_t kFirstExact = 15000;
// The optimum's first round: tables of this many entries a group, and this many layouts.
constexpr std::size_t kFirstRoundEntries = 2000000;
constexpr std::uint64_t kFirstRoundNodes = 3000000;
constexpr std::uint64_t kBeamDepths = 20;  // a beam's usual depth, for its share of the layouts
constexpr std::uint64_t kBeamNodes = 500000;

// A layout's key in a beam's sets: its kinds' ranks mixed into 64 bits. Two layouts alike in
// all 64 bits are as good as never met (a few thousand layouts a depth), and were they, the beam
// would only pass over one layout it might have kept.
std::uint64_t keyOf(const PatternDatabase::State& state) {
  std::uint64_t h = 0x243F6A8885A308D3ull;
  for (std::size_t i = 0; i < state.size(); i += 2) {
    h ^= (std::uint64_t{state[i]} << 32) | state[i + 1];
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  return h;
}

// A short solution by a beam: depth by depth, every move from each layout kept, and only the
// `width` layouts of least bound (then least distance sum) go on to the next depth; a layout met
// at this depth or kept at an earlier one is not taken again. Far shorter than a weighted
// deepening's for the same work, often the optimum, which the exact search then only has to
// prove. Empty when none was found within kMaxDepth moves or `maxNodes` layouts.
//
// What it holds is small beside the layouts it looks at: each layout of a depth is a record of 16
// bytes (its key, bound, distance sum, and the index of the layout it came from); only the
// `width` kept go on as whole search states, in two arrays of `width` that take turns; the keys
// seen are in flat sets of 64-bit keys; and to write the solution out, each depth keeps one
// 32-bit word a kept layout (where it came from and by which move).
std::vector<Move> beamSearch(const KindLayout& start, const PatternDatabase& tables, std::size_t width,
                             std::uint64_t& nodes, std::uint64_t maxNodes, const std::atomic<bool>* stop) {
  const std::uint64_t limit = nodes + maxNodes;
  using State = PatternDatabase::State;
  struct Seen {
    std::uint64_t key;
    std::uint32_t parent;  // index in the depth before
    std::uint8_t move, h;
    std::uint16_t sum;
  };
  static_assert(sizeof(Seen) == 16);
  width = std::clamp<std::size_t>(width, 1, std::size_t{1} << 27);  // a parent index fits in 28 bits
  std::vector<State> layer{tables.stateOf(start)}, next;
  std::vector<std::uint8_t> lastMove{0xFF}, nextMove;  // 0xFF: none yet
  std::vector<std::vector<std::uint32_t>> steps;       // per depth: parent << 4 | move, by kept index
  std::vector<Seen> seen;
  KeySet kept, atDepth;    // every layout kept so far; the layouts met at this depth
  kept.reset(width * 14);  // room for a usual beam's depths without growing
  kept.insert(keyOf(layer[0]));
  for (int depth = 1; depth <= search::kMaxDepth && !layer.empty(); ++depth) {
    if ((stop && stop->load(std::memory_order_relaxed)) || nodes > limit) return {};
    seen.clear();
    seen.reserve(layer.size() * kMoveCount);
    atDepth.reset(layer.size() * kMoveCount);
    for (std::uint32_t i = 0; i < layer.size(); ++i)
      for (int m = 0; m < kMoveCount; ++m) {
        if (lastMove[i] != 0xFF && !worthTrying(m, lastMove[i], 1)) continue;
        const State child = tables.after(layer[i], m);
        const auto [h, sum] = tables.bounds(child);
        ++nodes;
        if (h == 0) {
          std::vector<Move> out(static_cast<std::size_t>(depth));
          out[static_cast<std::size_t>(depth - 1)] = moveAt(m);
          for (int d = depth - 1, at = static_cast<int>(i); d > 0; --d) {
            const std::uint32_t step = steps[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(at)];
            out[static_cast<std::size_t>(d - 1)] = moveAt(static_cast<int>(step & 0xF));
            at = static_cast<int>(step >> 4);
          }
          return out;
        }
        const std::uint64_t key = keyOf(child);
        if (kept.contains(key) || !atDepth.insert(key)) continue;
        seen.push_back({key, i, static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(std::min(h, 0xFF)),
                        static_cast<std::uint16_t>(std::min(sum, 0xFFFF))});
      }
    auto better = [](const Seen& a, const Seen& b) {
      if (a.h != b.h) return a.h < b.h;
      if (a.sum != b.sum) return a.sum < b.sum;
      return a.key < b.key;
    };
    if (seen.size() > width) {
      std::nth_element(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(width), seen.end(), better);
      seen.resize(width);
    }
    next.clear();
    nextMove.clear();
    std::vector<std::uint32_t> step;
    step.reserve(seen.size());
    for (const Seen& s : seen) {
      next.push_back(tables.after(layer[s.parent], s.move));
      nextMove.push_back(s.move);
      step.push_back(s.parent << 4 | s.move);
      kept.insert(s.key);
    }
    steps.push_back(std::move(step));
    layer.swap(next);
    lastMove.swap(nextMove);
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
