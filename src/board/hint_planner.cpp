// Hints: plans kept per pattern, followed while the player follows them, searched again otherwise.
#include "board/hint_planner.h"

#include <algorithm>
#include <array>
#include <utility>

#include "board/solver.h"
#include "board/solver_search.h"

namespace board {

HintPlanner::HintPlanner(const KindLayout& goal, std::size_t tableEntries)
    : HintPlanner(goal, std::make_shared<const PatternDatabase>(goal, tableEntries)) {}

HintPlanner::HintPlanner(const KindLayout& goal, std::shared_ptr<const PatternDatabase> tables)
    : goal_(goal), tables_(std::move(tables)), handed_(tables_ != nullptr), ring_(goal) {
  if (!tables_ && PatternDatabase::entriesFor(goal, kQuickEntries) <= kQuickEntries * 2)
    tables_ = std::make_shared<const PatternDatabase>(goal, kQuickEntries);
}

void HintPlanner::Path::set(const KindLayout& from, const std::vector<Move>& solution, bool fewest) {
  moves = solution;
  fewestFrom = fewest ? 0 : std::numeric_limits<int>::max();
  before.clear();
  KindLayout at = from;
  for (const Move& m : moves) {
    before.push_back(at);
    applyMove(at, moveIndex(m));
  }
}

int HintPlanner::Path::find(const KindLayout& now) const {
  // Scanning from the end picks the later step if a layout occurs twice, which leaves fewer moves
  // to play.
  for (int i = static_cast<int>(before.size()) - 1; i >= 0; --i)
    if (before[i] == now) return i;
  return -1;
}

void HintPlanner::adopt(const KindLayout& from, const std::vector<Move>& moves, bool fewest) {
  const int slot = fewest ? kFewest : nextAdopted_;
  if (last_ == slot) last_ = kNone;
  paths_[static_cast<std::size_t>(slot)].set(from, moves, fewest);
  if (!fewest) nextAdopted_ = kFirstAdopted + (nextAdopted_ - kFirstAdopted + 1) % kAdopted;
}

std::optional<Move> HintPlanner::from(int source, int step) {
  last_ = source;
  lastStep_ = step;
  return paths_[static_cast<std::size_t>(source)].moves[static_cast<std::size_t>(step)];
}

std::vector<Move> HintPlanner::plan() const {
  if (last_ == kNone) return {};
  const Path& p = paths_[static_cast<std::size_t>(last_)];
  return {p.moves.begin() + lastStep_ + 1, p.moves.end()};
}

std::vector<Move> HintPlanner::search(const KindLayout& now) const {
  if (tables_) {
    std::vector<Move> beam = solveBeam(now, *tables_, kTapWidth, kTapBeamNodes);
    if (!beam.empty()) return beam;
  }
  const std::vector<int> path =
      tables_ ? search::within(now, *tables_, kTapNodes) : search::within(now, ring_, kTapNodes);
  std::vector<Move> out;
  for (int m : path) out.push_back(moveAt(m));
  return out;
}

HintPlanner::Exact HintPlanner::exact(const KindLayout& now, int shorterThan) const {
  auto run = [&](const auto& bound) {
    search::Deepening search(bound, 1, 1, kExactNodes, shorterThan);
    Exact e;
    if (search.run(now, shorterThan)) {
      for (int m : search.path()) e.moves.push_back(moveAt(m));
      e.settled = true;
    } else {
      e.settled = !search.outOfNodes();  // the deepening reached `shorterThan`: nothing shorter
    }
    return e;
  };
  return tables_ ? run(*tables_) : run(ring_);
}

std::vector<Move> HintPlanner::rejoin(const KindLayout& now) const {
  struct Stop {
    const Path* path;
    int step;
  };
  std::vector<std::pair<KindLayout, Stop>> stops;  // every layout of every plan, sorted
  for (const Path& p : paths_)
    for (int i = 0; i < static_cast<int>(p.before.size()); ++i) stops.push_back({p.before[i], {&p, i}});
  std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  // Every way of up to kRejoinDepth moves (no move undone at once, no ring turned more than half
  // round), keeping the one whose total with the plan's rest is least.
  std::array<int, kRejoinDepth> way{}, bestWay{};
  int bestDepth = 0, bestTotal = std::numeric_limits<int>::max();
  Stop bestStop{nullptr, 0};
  bool atGoal = false;
  KindLayout at = now;
  auto visit = [&](auto& self, int depth, int prev, int run) -> void {
    if (depth > 0 && at == goal_) {  // the goal itself: nothing left to follow
      if (depth < bestTotal) {
        bestTotal = depth;
        bestDepth = depth;
        bestWay = way;
        bestStop = {nullptr, 0};
        atGoal = true;
      }
      return;
    }
    if (depth > 0) {
      const auto it = std::lower_bound(stops.begin(), stops.end(), at,
                                       [](const auto& s, const KindLayout& l) { return s.first < l; });
      if (it != stops.end() && it->first == at) {
        const int total = depth + static_cast<int>(it->second.path->moves.size()) - it->second.step;
        if (total < bestTotal) {
          bestTotal = total;
          bestDepth = depth;
          bestWay = way;
          bestStop = it->second;
          atGoal = false;
        }
      }
    }
    if (depth == kRejoinDepth || depth + 1 >= bestTotal) return;
    for (int m = 0; m < kMoveCount; ++m) {
      if (!worthTrying(m, prev, run)) continue;
      applyMove(at, m);
      way[depth] = m;
      self(self, depth + 1, m, m == prev ? run + 1 : 1);
      applyMove(at, inverseMove(m));
    }
  };
  visit(visit, 0, -1, 0);
  if (!bestStop.path && !atGoal) return {};
  std::vector<Move> out;
  for (int d = 0; d < bestDepth; ++d) out.push_back(moveAt(bestWay[d]));
  if (atGoal) return out;
  out.insert(out.end(), bestStop.path->moves.begin() + bestStop.step, bestStop.path->moves.end());
  return out;
}

Move HintPlanner::fallback(const KindLayout& now) const {
  int best = 0, bestBound = std::numeric_limits<int>::max();
  for (int m = 0; m < kMoveCount; ++m) {
    KindLayout after = now;
    applyMove(after, m);
    const int b = tables_ ? tables_->lowerBound(after) : ring_.lowerBound(after);
    // The strict comparison keeps the lowest move number on ties: bounds 5, 4, 4 choose move 1.
    if (b < bestBound) {
      bestBound = b;
      best = m;
    }
  }
  return moveAt(best);
}

std::optional<Move> HintPlanner::next(const KindLayout& now) {
  settled_ = false;
  if (now == goal_) return std::nullopt;
  // The shortest known plan through this layout (the last step, where a plan passes it twice).
  // A plan known to be the fewest moves from here wins a tie.
  int known = kNone, knownStep = 0, knownLength = std::numeric_limits<int>::max();
  bool knownFewest = false;
  for (int s = 0; s < static_cast<int>(paths_.size()); ++s) {
    const Path& p = paths_[static_cast<std::size_t>(s)];
    const int step = p.find(now);
    if (step < 0) continue;
    const int length = static_cast<int>(p.moves.size()) - step;
    const bool fewest = step >= p.fewestFrom;
    if (length < knownLength || (length == knownLength && fewest && !knownFewest)) {
      known = s;
      knownStep = step;
      knownLength = length;
      knownFewest = fewest;
    }
  }
  // A known plan that is the fewest moves, or as short as the bound: nothing to search.
  settled_ = true;
  if (knownFewest) return from(known, knownStep);
  const int bound = tables_ ? tables_->lowerBound(now) : ring_.lowerBound(now);
  if (known != kNone && knownLength <= bound) return from(known, knownStep);

  // First a short exact search for anything shorter than the known plan: the fewest moves from
  // here when they are few, or the proof that the known plan is already that short.
  Exact e = exact(now, knownLength);
  if (!e.moves.empty()) {
    paths_[kOwn].set(now, e.moves, true);
    return from(kOwn, 0);
  }
  if (e.settled && known != kNone) {
    Path& p = paths_[static_cast<std::size_t>(known)];
    p.fewestFrom = std::min(p.fewestFrom, knownStep);  // the next taps along it search nothing
    return from(known, knownStep);
  }
  settled_ = false;

  // Too far for the exact search: the shortest of the known plan, a way of a few moves back onto
  // a plan or to the goal, and, off every plan, a bounded search from here (on a plan, the worker's
  // or an earlier tap's search already went further than a tap can). A tie keeps the plan.
  std::vector<Move> found = rejoin(now);
  if (known == kNone) {
    std::vector<Move> searched = search(now);
    if (!searched.empty() && (found.empty() || searched.size() < found.size())) found = std::move(searched);
  }
  if (!found.empty() && static_cast<int>(found.size()) < knownLength) {
    paths_[kOwn].set(now, found);
    return from(kOwn, 0);
  }
  if (known != kNone) return from(known, knownStep);
  last_ = kNone;
  return fallback(now);
}

}  // namespace board
