// Hints: plans kept per pattern, followed while the player follows them, searched again otherwise.
#include <utility>

#include "board/solver.h"
#include "board/solver_search.h"

namespace board {

HintPlanner::HintPlanner(const KindLayout& goal, std::size_t tableEntries)
    : HintPlanner(goal, std::make_shared<const PatternDatabase>(goal, tableEntries)) {}

HintPlanner::HintPlanner(const KindLayout& goal, std::shared_ptr<const PatternDatabase> tables)
    : goal_(goal), tables_(std::move(tables)), ring_(goal) {}

void HintPlanner::Path::set(const KindLayout& from, const std::vector<Move>& solution) {
  moves = solution;
  before.clear();
  KindLayout at = from;
  for (const Move& m : moves) {
    before.push_back(at);
    applyMove(at, moveIndex(m));
  }
}

int HintPlanner::Path::find(const KindLayout& now) const {
  for (int i = static_cast<int>(before.size()) - 1; i >= 0; --i)
    if (before[i] == now) return i;
  return -1;
}

void HintPlanner::adopt(const KindLayout& from, const std::vector<Move>& moves) {
  ahead_.set(from, moves);
  if (last_ == Source::kAhead) last_ = Source::kNone;
}

std::optional<Move> HintPlanner::from(Source source, int step) {
  last_ = source;
  lastStep_ = step;
  return (source == Source::kAhead ? ahead_ : own_).moves[step];
}

std::vector<Move> HintPlanner::plan() const {
  if (last_ == Source::kNone) return {};
  const Path& p = last_ == Source::kAhead ? ahead_ : own_;
  return {p.moves.begin() + lastStep_ + 1, p.moves.end()};
}

std::vector<Move> HintPlanner::search(const KindLayout& now) const {
  const std::vector<int> path =
      tables_ ? search::within(now, *tables_, kTapNodes) : search::within(now, ring_, kTapNodes);
  std::vector<Move> out;
  for (int m : path) out.push_back(moveAt(m));
  return out;
}

Move HintPlanner::fallback(const KindLayout& now) const {
  int best = 0, bestBound = std::numeric_limits<int>::max();
  for (int m = 0; m < kMoveCount; ++m) {
    KindLayout after = now;
    applyMove(after, m);
    const int b = tables_ ? tables_->lowerBound(after) : ring_.lowerBound(after);
    if (b < bestBound) {
      bestBound = b;
      best = m;
    }
  }
  return moveAt(best);
}

std::optional<Move> HintPlanner::next(const KindLayout& now, int movesLeft) {
  if (now == goal_) return std::nullopt;
  // A known plan through this layout that fits the moves left is followed; the shortest known is
  // kept in case a search finds nothing shorter.
  Source known = Source::kNone;
  int knownStep = 0, knownLength = std::numeric_limits<int>::max();
  for (Source s : {Source::kAhead, Source::kOwn}) {
    const Path& p = s == Source::kAhead ? ahead_ : own_;
    const int step = p.find(now);
    if (step < 0) continue;
    const int length = static_cast<int>(p.moves.size()) - step;
    if (length <= movesLeft) return from(s, step);
    if (length < knownLength) {
      known = s;
      knownStep = step;
      knownLength = length;
    }
  }
  const std::vector<Move> found = search(now);
  if (!found.empty() && static_cast<int>(found.size()) < knownLength) {
    own_.set(now, found);
    return from(Source::kOwn, 0);
  }
  if (known != Source::kNone) return from(known, knownStep);
  last_ = Source::kNone;
  return fallback(now);
}

}  // namespace board
