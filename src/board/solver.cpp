// The solver's searches: iterative deepening on the distance tables, exact and weighted.
#include "board/solver.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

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

constexpr int kMaxDepth = 96;

// One deepening search towards `goal`: f = g + weight x h against a threshold that rises to the
// smallest f that went over it. Weights are num/den, so f is kept scaled by den.
class Deepening {
 public:
  // Only solutions shorter than `cap` moves are looked for.
  Deepening(const PatternDatabase& tables, int weightNum, int weightDen, std::uint64_t maxNodes,
            int cap = std::numeric_limits<int>::max(), const std::atomic<bool>* stop = nullptr)
      : tables_(tables), num_(weightNum), den_(weightDen), cap_(cap), maxNodes_(maxNodes), stop_(stop) {}

  // Runs thresholds from the start's bound up; stops when a solution is found, when the threshold
  // would reach `stopAt` moves (nothing shorter exists), or when the nodes run out.
  bool run(const KindLayout& start, int stopAt) {
    state_ = start;
    const int h = tables_.lowerBound(start);
    int threshold = h * num_;
    while (true) {
      threshold_ = threshold;
      reached_ = threshold / den_ + (threshold % den_ != 0 ? 1 : 0);
      if (reached_ >= stopAt) return false;
      next_ = std::numeric_limits<int>::max();
      if (dfs(0, h, -1, 0)) return true;
      if (outOfNodes_ || next_ == std::numeric_limits<int>::max()) return false;
      // At least one move further each time, or a weighted search repeats itself in tiny steps.
      threshold = std::max(next_, threshold + den_);
    }
  }

  const std::vector<int>& path() const { return path_; }
  std::uint64_t nodes() const { return nodes_; }
  bool outOfNodes() const { return outOfNodes_; }
  // With weight 1: no solution is shorter than this.
  int provenBound() const { return reached_; }

 private:
  bool dfs(int g, int h, int prev, int run) {
    if (h == 0) return true;  // every wanted kind in place: the goal
    if (g >= kMaxDepth) return false;
    std::array<std::pair<int, int>, kMoveCount> children;  // (h, move)
    int count = 0;
    for (int m = 0; m < kMoveCount; ++m) {
      if (prev >= 0 && m == inverseMove(prev)) continue;
      // Three turns of a ring one way are three the other way; four are two the other way.
      if (m == prev && run >= (m % 2 == 0 ? 2 : 3)) continue;
      applyMove(state_, m);
      children[count++] = {tables_.lowerBound(state_), m};
      applyMove(state_, inverseMove(m));
    }
    nodes_ += count;
    if (nodes_ > maxNodes_ || (stop_ && stop_->load(std::memory_order_relaxed))) {
      outOfNodes_ = true;
      return false;
    }
    // Most promising first (a stable insertion sort: ties keep the move order).
    for (int a = 1; a < count; ++a)
      for (int b = a; b > 0 && children[b - 1].first > children[b].first; --b) std::swap(children[b - 1], children[b]);
    for (int i = 0; i < count; ++i) {
      const auto [ch, m] = children[i];
      if (g + 1 + ch >= cap_) continue;
      const int f = (g + 1) * den_ + ch * num_;
      if (f > threshold_) {
        next_ = std::min(next_, f);
        continue;
      }
      applyMove(state_, m);
      path_.push_back(m);
      if (dfs(g + 1, ch, m, m == prev ? run + 1 : 1)) return true;
      path_.pop_back();
      applyMove(state_, inverseMove(m));
      if (outOfNodes_) return false;
    }
    return false;
  }

  const PatternDatabase& tables_;
  int num_, den_, cap_;
  std::uint64_t maxNodes_;
  const std::atomic<bool>* stop_;
  std::uint64_t nodes_ = 0;
  bool outOfNodes_ = false;
  int threshold_ = 0, next_ = 0, reached_ = 0;
  KindLayout state_{};
  std::vector<int> path_;
};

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
    Deepening search(tables, a.num, a.den, a.nodes, std::numeric_limits<int>::max(), stop);
    const bool found = search.run(start, std::numeric_limits<int>::max());
    nodes += search.nodes();
    if (found) {
      best = search.path();
      break;
    }
  }
  for (const Attempt& a : kShorter) {
    if (best.empty() || static_cast<int>(best.size()) <= wanted) break;
    Deepening search(tables, a.num, a.den, a.nodes, static_cast<int>(best.size()), stop);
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
  const std::uint64_t left = limits.maxNodes > result.nodes ? limits.maxNodes - result.nodes : 0;
  Deepening exact(tables, 1, 1, left, std::numeric_limits<int>::max(), limits.stop);
  const bool found = exact.run(problem.start, known);
  result.nodes += exact.nodes();
  if (found) {
    result.moves = toMoves(exact.path());
    result.lowerBound = static_cast<int>(result.moves.size());
  } else {
    result.lowerBound = std::min(exact.provenBound(), known);
  }
  result.proven = !result.moves.empty() && result.lowerBound == static_cast<int>(result.moves.size());
  return result;
}

HintPlanner::HintPlanner(const KindLayout& goal, std::size_t tableEntries)
    : goal_(goal), tables_(std::make_unique<PatternDatabase>(goal, tableEntries)) {}

std::optional<Move> HintPlanner::next(const KindLayout& now, int movesLeft) {
  if (now == goal_) return std::nullopt;
  if (plan_.empty() || now != expected_) {
    // Searching a too long plan further costs more than the large tables do: those come first.
    plan_ = solveQuick(now, goal_, *tables_, strong_ ? movesLeft : std::numeric_limits<int>::max());
    if (static_cast<int>(plan_.size()) > movesLeft && !strong_) {
      tables_ = std::make_unique<PatternDatabase>(goal_, kStrongTableEntries);
      strong_ = true;
      if (auto better = solveQuick(now, goal_, *tables_, movesLeft); !better.empty() && better.size() < plan_.size())
        plan_ = std::move(better);
    }
    if (plan_.empty()) return std::nullopt;
  }
  const Move move = plan_.front();
  plan_.erase(plan_.begin());
  expected_ = now;
  applyMove(expected_, moveIndex(move));
  return move;
}

}  // namespace board
