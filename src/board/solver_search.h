// The deepening search the solver and the hints share, over any lower bound on the moves left.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "board/solver_moves.h"

namespace board::search {

constexpr int kMaxDepth = 96;

// One deepening search towards `goal`: f = g + weight x h against a threshold that rises to the
// smallest f that went over it. Weights are num/den, so f is kept scaled by den.
template <typename Bound>
class Deepening {
 public:
  // Only solutions shorter than `cap` moves are looked for.
  Deepening(const Bound& tables, int weightNum, int weightDen, std::uint64_t maxNodes,
            int cap = std::numeric_limits<int>::max(), const std::atomic<bool>* stop = nullptr)
      : tables_(tables), num_(weightNum), den_(weightDen), cap_(cap), maxNodes_(maxNodes), stop_(stop) {}

  // Runs thresholds from the start's bound up; stops when a solution is found, when the threshold
  // would reach `stopAt` moves (nothing shorter exists), or when the nodes run out.
  // With weight 1, `from` may start the thresholds at a depth already known to hold no solution.
  bool run(const KindLayout& start, int stopAt, int from = 0) {
    const State state = tables_.stateOf(start);
    const int h = tables_.lowerBound(state);
    int threshold = std::max(h, from) * num_;
    while (true) {
      threshold_ = threshold;
      reached_ = threshold / den_ + (threshold % den_ != 0 ? 1 : 0);
      if (reached_ >= stopAt) return false;
      next_ = std::numeric_limits<int>::max();
      if (dfs(state, 0, h, -1, 0)) return true;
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
  // What the bound carries from layout to layout (the layout itself, or something it tracks
  // faster).
  using State = typename Bound::State;

  // A move's layout as a search level holds it: its bound, its distance sum and the move.
  struct Child {
    State state;
    int h, sum, move;
  };

  // Most promising first: least bound, then least distance sum (a stable insertion sort: ties
  // keep the move order).
  static void orderMostPromisingFirst(const std::array<Child, kMoveCount>& children, std::array<int, kMoveCount>& order,
                                      int count) {
    auto before = [&](int a, int b) {
      const Child &x = children[a], &y = children[b];
      return x.h != y.h ? x.h < y.h : x.sum < y.sum;
    };
    for (int a = 1; a < count; ++a)
      for (int b = a; b > 0 && before(order[b], order[b - 1]); --b) std::swap(order[b - 1], order[b]);
  }

  bool dfs(const State& at, int g, int h, int prev, int run) {
    if (h == 0) return true;  // every wanted kind in place: the goal
    if (g >= kMaxDepth) return false;
    if constexpr (requires(State s, int i) { tables_.afterWithin(s, 0, 0, s, i, i); })
      return dfsWithin(at, g, prev, run);
    std::array<Child, kMoveCount> children;
    std::array<int, kMoveCount> order;
    int count = 0;
    for (int m = 0; m < kMoveCount; ++m) {
      if (!worthTrying(m, prev, run)) continue;
      Child& c = children[count];
      c.state = tables_.after(at, m);
      std::tie(c.h, c.sum) = tables_.bounds(c.state);
      c.move = m;
      order[count] = count;
      ++count;
    }
    nodes_ += count;
    if (nodes_ > maxNodes_ || (stop_ && stop_->load(std::memory_order_relaxed))) {
      outOfNodes_ = true;
      return false;
    }
    orderMostPromisingFirst(children, order, count);
    for (int i = 0; i < count; ++i) {
      const Child& c = children[order[i]];
      if (g + 1 + c.h >= cap_) continue;
      const int f = (g + 1) * den_ + c.h * num_;
      if (f > threshold_) {
        next_ = std::min(next_, f);
        continue;
      }
      path_.push_back(c.move);
      if (dfs(c.state, g + 1, c.h, c.move, c.move == prev ? run + 1 : 1)) return true;
      path_.pop_back();
      if (outOfNodes_) return false;
    }
    return false;
  }

  // The same search where the tables can stop at the first group over the threshold: a move's
  // layout is worked out only as far as it takes to see that it goes over, and the layouts looked
  // at, the order they are tried in and the thresholds are those of dfs.
  bool dfsWithin(const State& at, int g, int prev, int run) {
    std::array<Child, kMoveCount> children;
    std::array<int, kMoveCount> order;
    int count = 0, generated = 0;
    // The largest bound a move's layout may have to be searched on: within the threshold and the cap.
    const int room = threshold_ - (g + 1) * den_;
    const int overThreshold = room < 0 ? -1 : room / num_;
    const int overCap = cap_ == std::numeric_limits<int>::max() ? cap_ : cap_ - g - 2;
    const int limit = std::min(overThreshold, overCap);
    for (int m = 0; m < kMoveCount; ++m) {
      if (!worthTrying(m, prev, run)) continue;
      ++generated;
      Child& c = children[count];
      if (!tables_.afterWithin(at, m, limit, c.state, c.h, c.sum)) {
        // Over the threshold or the cap. The next threshold is the least f over this one among
        // the layouts within the cap, so the layout is worked out whole only where it may lower
        // that: once it is one over the threshold, never again this round.
        if (c.h <= overCap && (g + 1) * den_ + c.h * num_ < next_) {
          const int h = tables_.bounds(tables_.after(at, m)).first;
          if (h <= overCap) next_ = std::min(next_, (g + 1) * den_ + h * num_);
        }
        continue;
      }
      c.move = m;
      order[count] = count;
      ++count;
    }
    nodes_ += generated;
    if (nodes_ > maxNodes_ || (stop_ && stop_->load(std::memory_order_relaxed))) {
      outOfNodes_ = true;
      return false;
    }
    orderMostPromisingFirst(children, order, count);
    for (int i = 0; i < count; ++i) {
      const Child& c = children[order[i]];
      path_.push_back(c.move);
      if (dfs(c.state, g + 1, c.h, c.move, c.move == prev ? run + 1 : 1)) return true;
      path_.pop_back();
      if (outOfNodes_) return false;
    }
    return false;
  }

  const Bound& tables_;
  int num_, den_, cap_;
  std::uint64_t maxNodes_;
  const std::atomic<bool>* stop_;
  std::uint64_t nodes_ = 0;
  bool outOfNodes_ = false;
  int threshold_ = 0, next_ = 0, reached_ = 0;
  std::vector<int> path_;
};

// A short solution within `maxNodes` layouts: greedy searches until one is found, then searches
// of lower weight, each with a share of what is left, try to beat it (the last is exact). Empty
// when none was found in the budget.
template <typename Bound>
std::vector<int> within(const KindLayout& start, const Bound& bound, std::uint64_t maxNodes,
                        const std::atomic<bool>* stop = nullptr) {
  struct Weight {
    int num, den;
  };
  constexpr std::array<Weight, 3> kFirst{{{1, 1}, {3, 1}, {6, 1}}};
  constexpr std::array<Weight, 5> kShorter{{{3, 1}, {2, 1}, {3, 2}, {5, 4}, {1, 1}}};
  std::uint64_t left = maxNodes;
  std::vector<int> best;
  for (std::size_t i = 0; i < kFirst.size() && best.empty() && left > 0; ++i) {
    // The first tries get a small share: a greedy search is cheap where the exact one is not.
    const std::uint64_t share = i + 1 == kFirst.size() ? left : maxNodes / (i == 0 ? 16 : 8);
    Deepening<Bound> s(bound, kFirst[i].num, kFirst[i].den, std::min(share, left), std::numeric_limits<int>::max(),
                       stop);
    if (s.run(start, std::numeric_limits<int>::max())) best = s.path();
    left -= std::min(left, s.nodes());
  }
  for (std::size_t i = 0; i < kShorter.size() && !best.empty() && left > 0; ++i) {
    const std::uint64_t share = left / (kShorter.size() - i);
    Deepening<Bound> s(bound, kShorter[i].num, kShorter[i].den, share, static_cast<int>(best.size()), stop);
    // Only an exact search may stop at the known length: a weighted one's threshold runs ahead.
    const bool exact = kShorter[i].num == kShorter[i].den;
    if (s.run(start, exact ? static_cast<int>(best.size()) : std::numeric_limits<int>::max())) best = s.path();
    left -= std::min(left, s.nodes());
  }
  return best;
}

}  // namespace board::search
