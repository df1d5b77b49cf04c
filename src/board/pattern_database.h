// Distance tables built once per target: a lower bound on the moves a layout still needs.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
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

  std::size_t bytes() const;
  // The entries the tables for this goal would hold, all groups together, without building them.
  static std::size_t entriesFor(const KindLayout& goal, std::size_t maxEntries);
  int groupCount() const { return static_cast<int>(groups_.size()); }

 private:
  struct Group {
    std::vector<std::uint8_t> kinds;   // the wanted kinds of this group
    std::vector<std::uint8_t> counts;  // pieces of each
    std::vector<std::uint8_t> dist;    // moves to the goal, by index; 0xFF where unreached
  };

  void build(Group& group, const KindLayout& goal, const std::atomic<bool>* stop) const;

  std::vector<Group> groups_;
  std::array<std::int8_t, kMaxKinds> groupOf_{};  // -1 for kind 0
  std::array<std::uint32_t, kMaxKinds> mult_{};   // index weight of each kind within its group
};

}  // namespace board
