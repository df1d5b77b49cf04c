// The hints of one pattern: the next move of a short solution from the layout now.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "board/move.h"
#include "board/pattern_database.h"
#include "board/ring_distance_bound.h"

namespace board {

// Hints for one pattern: the next move of a short solution from the layout now. Remembers its
// plans, so a player who follows every hint finishes it and never goes round in circles. Every
// search on a tap is bounded in layouts, so a tap never waits long, tables or none.
class HintPlanner {
 public:
  static constexpr std::size_t kTableEntries = 1000000;  // per group: tens of ms to build, on a worker
  static constexpr std::uint64_t kExactNodes = 160000;   // a tap's exact search: a few ms
  static constexpr std::uint64_t kTapNodes = 60000;      // then, off every plan, a bounded one
  static constexpr std::uint64_t kAheadNodes = 3000000;  // the worker's plan where its beam finds none
  static constexpr std::size_t kAheadWidth = 3000;       // the worker's beam: tens of ms
  static constexpr std::size_t kTapWidth = 200;          // a tap's beam, off every plan: a few ms
  static constexpr std::uint64_t kTapBeamNodes = 60000;  // and the layouts it may look at
  static constexpr int kRejoinDepth = 4;                 // a player a few moves off a plan is led back onto it
  // Before the worker's tables come, small tables are built on the spot when they are this small
  // (all groups together; a few milliseconds), else the ring distances guide the search.
  static constexpr std::size_t kQuickEntries = 50000;

  // Builds the tables here (slow: the game does it on a worker and uses the next constructor).
  explicit HintPlanner(const KindLayout& goal, std::size_t tableEntries = kTableEntries);
  // With tables built elsewhere (read only, so they may be shared with a worker still searching);
  // without, small tables of its own (or the ring distances) guide a tap's search until they come.
  HintPlanner(const KindLayout& goal, std::shared_ptr<const PatternDatabase> tables);

  // The tables were handed over (not the planner's own small ones).
  bool hasTables() const { return handed_; }
  // A plan found elsewhere (the worker's, from the set-up layout or from where the player has gone
  // since), followed while the layout is on it. The last kAdopted plans are kept. A plan known to
  // be the `fewest` moves (the par's proven solution) is followed with no search at all: from every
  // layout on it, its rest is the fewest moves too. Such a plan takes a slot of its own, so later
  // plans never push it out.
  void adopt(const KindLayout& from, const std::vector<Move>& moves, bool fewest = false);
  // The last `next` gave the fewest moves for certain (a plan as short as the bound, or what the
  // exact search found or confirmed); when not, a search from further away may find better.
  bool lastSettled() const { return settled_; }

  // Nullopt at the goal. First an exact search of kExactNodes layouts looks for anything shorter
  // than the known plan through this layout (if any): what it finds is the fewest moves, and when
  // it shows that nothing shorter exists the plan is followed. When it runs out, the shortest of
  // the known plan, a way of a few moves onto a plan or to the goal, and (off every plan) a beam of
  // kTapWidth layouts a depth on the tables (a search within kTapNodes layouts on the ring distances
  // alone) is followed; when none is found, the move that most lowers the bound is given.
  std::optional<Move> next(const KindLayout& now);
  // The moves left of the plan the last `next` came from, after its move (for tests and benchmarks).
  std::vector<Move> plan() const;

 private:
  // A solution and the layout before each of its moves.
  struct Path {
    std::vector<KindLayout> before;
    std::vector<Move> moves;
    // From this step on the rest is known to be the fewest moves (past the end: not known).
    int fewestFrom = std::numeric_limits<int>::max();
    void set(const KindLayout& from, const std::vector<Move>& solution, bool fewest = false);
    // The step at `now` (the last, where a path passes a layout twice), or -1.
    int find(const KindLayout& now) const;
  };
  static constexpr int kAdopted = 3;
  // paths_[0] is searched on a tap, [1] is the fewest moves handed over, the rest adopted in turn.
  static constexpr int kNone = -1, kOwn = 0, kFewest = 1, kFirstAdopted = 2;
  std::optional<Move> from(int source, int step);
  std::vector<Move> search(const KindLayout& now) const;
  // The exact search: a solution shorter than `shorterThan` (the fewest moves), or none; settled
  // when the search ended by itself (then nothing shorter exists) rather than running out.
  struct Exact {
    std::vector<Move> moves;
    bool settled = false;
  };
  Exact exact(const KindLayout& now, int shorterThan) const;
  // A way of at most kRejoinDepth moves onto a known plan and that plan's rest, or to the goal;
  // the shortest such, empty when none.
  std::vector<Move> rejoin(const KindLayout& now) const;
  Move fallback(const KindLayout& now) const;

  KindLayout goal_;
  std::shared_ptr<const PatternDatabase> tables_;
  bool handed_ = false;
  RingDistanceBound ring_;
  std::array<Path, kFirstAdopted + kAdopted> paths_;
  int nextAdopted_ = kFirstAdopted;  // the slot the next adopted plan takes
  int last_ = kNone;                 // where the last hint came from
  int lastStep_ = 0;
  bool settled_ = false;
};

}  // namespace board
