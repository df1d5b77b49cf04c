// Distance tables built once per target: a lower bound on the moves a layout still needs.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "board/solver_moves.h"

namespace board {

// The wanted kinds (every kind but 0) are split into groups. For each group, a table gives the
// exact number of moves that bring that group's pieces home when every other piece is ignored,
// found by one breadth-first search from the goal over the group's positions alone. A move acts
// on those positions exactly as on the whole board, so each table's value is a lower bound on the
// whole layout's distance, and so is their maximum. The tables depend only on the goal, so one
// build serves every layout played towards that goal.
class PatternDatabase {
 public:
  static constexpr int kMaxKinds = 16;

  // Groups kinds so that no table has more than maxEntries entries (a kind alone may need up to
  // C(19, 9) = 92378, which is always allowed).
  // A set `stop` cuts the build short (the tables are then of no use: for a search being stopped).
  PatternDatabase(const KindLayout& goal, std::size_t maxEntries, const std::atomic<bool>* stop = nullptr);

  // The largest table distance of the layout's groups; 0 exactly at the goal. The layout must hold
  // the goal's pieces (the same count of each wanted kind).
  int lowerBound(const KindLayout& layout) const;

  // What a search carries from layout to layout instead of the layout itself: the rank of each
  // wanted kind's cells (kinds in increasing order), so that a move is one lookup a kind and the
  // bound a few sums, with no pass over the cells.
  using State = std::array<std::uint32_t, kMaxKinds>;
  State stateOf(const KindLayout& layout) const;
  State after(const State& state, int move) const {
    State out = state;  // the slots past the wanted kinds stay 0
    for (int i = 0; i < present_; ++i) out[i] = moves_[i]->after[state[i] * kMoveCount + move];
    return out;
  }
  int lowerBound(const State& state) const { return bounds(state).first; }
  // The bound and, to order a search's moves among layouts of the same bound, the groups'
  // distances added up (the layout whose other groups are nearer home too is the likelier to
  // lead somewhere).
  std::pair<int, int> bounds(const State& state) const {
    int best = 0, sum = 0;
    for (const Group& g : groups_) {
      std::uint32_t index = 0;
      for (std::size_t j = 0; j < g.slots.size(); ++j) index += g.mults[j] * state[g.slots[j]];
      const int d = g.dist.bound(index);
      best = std::max(best, d);
      sum += d;
    }
    return {best, sum};
  }

  // The layout after `move`, group by group, while no group needs more than `limit` moves: true
  // with its state, bound and distance sum when none does; false as soon as one does, with that
  // group's distance as `h` (a lower bound) and the rest of the state not worked out. A search
  // that only wants the layouts within its threshold looks up most groups of the others not at all.
  bool afterWithin(const State& at, int move, int limit, State& out, int& h, int& sum) const {
    h = 0;
    sum = 0;
    for (const Group& g : groups_) {
      std::uint32_t index = 0;
      for (std::size_t j = 0; j < g.slots.size(); ++j) {
        const int s = g.slots[j];
        out[s] = moves_[s]->after[at[s] * kMoveCount + move];
        index += g.mults[j] * out[s];
      }
      const int d = g.dist.bound(index);
      if (d > limit) {
        h = d;
        return false;
      }
      h = std::max(h, d);
      sum += d;
    }
    return true;
  }

  // The cells of `count` pieces of one kind, by rank, and the rank after each move; built for
  // each count when a table needs it and none alive holds it, and shared by the tables alive.
  struct CountMoves {
    std::vector<std::uint32_t> after;  // [rank * kMoveCount + move]
    std::vector<std::uint32_t> cells;  // bit c set for each cell c
  };
  static std::shared_ptr<const CountMoves> countMoves(int count);

  std::size_t bytes() const;
  // The entries the tables for this goal would hold, all groups together, without building them.
  static std::size_t entriesFor(const KindLayout& goal, std::size_t maxEntries);
  int groupCount() const { return static_cast<int>(groups_.size()); }

 private:
  // A table's entries, four bits each, sixteen to a word: the moves to the goal up to kFarthest;
  // kNoState where the index is no layout (two pieces on one cell); kUnreached where the build
  // has not reached it, which once it is done means more than kFarthest moves.
  struct Distances {
    static constexpr std::uint8_t kFarthest = 13, kNoState = 14, kUnreached = 15;
    std::vector<std::uint64_t> words;
    std::size_t size = 0;
    // Every entry unreached; the last word's spare entries hold kNoState, which no pass looks for.
    void reset(std::size_t entries) {
      size = entries;
      words.assign((entries + 15) / 16, ~std::uint64_t{0});
      for (std::size_t i = entries; i < words.size() * 16; ++i) set(i, kNoState);
    }
    std::uint8_t get(std::size_t i) const { return static_cast<std::uint8_t>((words[i >> 4] >> ((i & 15) * 4)) & 15); }
    void set(std::size_t i, std::uint8_t value) {
      std::uint64_t& w = words[i >> 4];
      const unsigned shift = static_cast<unsigned>(i & 15) * 4;
      w = (w & ~(std::uint64_t{15} << shift)) | (std::uint64_t{value} << shift);
    }
    // A lower bound on the moves from a layout's index: past kFarthest, one more than that.
    int bound(std::size_t i) const { return std::min<int>(get(i), kFarthest + 1); }
  };

  struct Group {
    std::vector<std::uint8_t> kinds;   // the wanted kinds of this group
    std::vector<std::uint8_t> counts;  // pieces of each
    Distances dist;                    // moves to the goal, by index
    std::vector<int> slots;            // each kind's place in a State
    std::vector<std::uint32_t> mults;  // and its index weight
  };

  void build(Group& group, const KindLayout& goal, const std::atomic<bool>* stop) const;

  std::vector<Group> groups_;
  std::array<std::int8_t, kMaxKinds> groupOf_{};                     // -1 for kind 0
  std::array<std::uint32_t, kMaxKinds> mult_{};                      // index weight of each kind within its group
  int present_ = 0;                                                  // wanted kinds, the slots of a State
  std::array<const CountMoves*, kMaxKinds> moves_{};                 // the tables of held_, looked up
  std::array<std::shared_ptr<const CountMoves>, kMaxKinds> held_{};  // while this lives
};

}  // namespace board
