// Building the distance tables: grouping the kinds, indexing positions, one search per group.
#include "board/pattern_database.h"

#include <algorithm>
#include <cstring>

namespace board {

namespace {

// binom[n][k] for n, k up to 19.
struct Binomials {
  std::array<std::array<std::uint32_t, kCells + 1>, kCells + 1> c{};
  constexpr Binomials() {
    for (int n = 0; n <= kCells; ++n) {
      c[n][0] = 1;
      for (int k = 1; k <= n; ++k) c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
    }
  }
};
constexpr Binomials kBinom{};

// The cells of each kind, in increasing order, ranked in the combinatorial number system:
// sum over the i-th cell c (from 0) of C(c, i + 1), a number in [0, C(19, count)).
constexpr std::uint32_t term(int cell, int occurrence) { return kBinom.c[cell][occurrence + 1]; }

// The kinds' groups: first fit, largest tables first (few, large groups give the strongest bound).
// Calls place(kind, count, group, the group's size before the kind) for each kind in turn, and
// gives back the groups' sizes.
template <typename Place>
std::vector<std::size_t> groupKinds(const KindLayout& goal, std::size_t maxEntries, Place place) {
  std::array<int, PatternDatabase::kMaxKinds> count{};
  for (std::uint8_t k : goal)
    if (k != 0 && k < PatternDatabase::kMaxKinds) ++count[k];
  std::vector<int> kinds;
  for (int k = 1; k < PatternDatabase::kMaxKinds; ++k)
    if (count[k] > 0) kinds.push_back(k);
  std::stable_sort(kinds.begin(), kinds.end(), [&](int a, int b) { return count[a] > count[b]; });
  std::vector<std::size_t> sizes;
  for (int k : kinds) {
    const std::size_t own = kBinom.c[kCells][count[k]];
    std::size_t g = 0;
    while (g < sizes.size() && sizes[g] * own > maxEntries) ++g;
    if (g == sizes.size()) sizes.push_back(1);
    place(k, count[k], g, sizes[g]);
    sizes[g] *= own;
  }
  return sizes;
}

}  // namespace

std::size_t PatternDatabase::entriesFor(const KindLayout& goal, std::size_t maxEntries) {
  std::size_t total = 0;
  for (std::size_t size : groupKinds(goal, maxEntries, [](int, int, std::size_t, std::size_t) {})) total += size;
  return total;
}

PatternDatabase::PatternDatabase(const KindLayout& goal, std::size_t maxEntries, const std::atomic<bool>* stop) {
  groupOf_.fill(-1);
  const auto sizes = groupKinds(goal, maxEntries, [&](int k, int count, std::size_t g, std::size_t before) {
    if (g == groups_.size()) groups_.emplace_back();
    mult_[k] = static_cast<std::uint32_t>(before);
    groupOf_[k] = static_cast<std::int8_t>(g);
    groups_[g].kinds.push_back(static_cast<std::uint8_t>(k));
    groups_[g].counts.push_back(static_cast<std::uint8_t>(count));
  });
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    groups_[g].dist.assign(sizes[g], 0xFF);
    build(groups_[g], goal, stop);
  }
}

void PatternDatabase::build(Group& group, const KindLayout& goal, const std::atomic<bool>* stop) const {
  // A state is the cells of the group's pieces: kind by kind, each kind's cells in increasing
  // order. Slot j of the state adds weight[j][cell] to its index.
  int width = 0;
  std::array<int, kCells + 1> runEnd{};  // slot after the last of each kind's run
  std::array<std::array<std::uint32_t, kCells>, kCells> weight{};
  for (std::size_t i = 0; i < group.kinds.size(); ++i) {
    for (int occ = 0; occ < group.counts[i]; ++occ, ++width)
      for (int c = 0; c < kCells; ++c) weight[width][c] = mult_[group.kinds[i]] * term(c, occ);
    runEnd[i] = width;
  }
  const std::size_t runs = group.kinds.size();
  auto indexOf = [&](const std::uint8_t* cells) {
    std::uint32_t index = 0;
    for (int j = 0; j < width; ++j) index += weight[j][cells[j]];
    return index;
  };
  // The state of an index: each kind's rank (the group's kinds weigh 1, then the product of the
  // ranks before them), then its cells from the rank, the highest first (the largest cell whose
  // term fits what is left of the rank).
  std::array<std::uint32_t, kCells> ranks{};
  for (std::size_t i = 0; i < runs; ++i) ranks[i] = kBinom.c[kCells][group.counts[i]];
  auto cellsOf = [&](std::uint32_t index, std::uint8_t* cells) {
    for (std::size_t i = 0, from = 0; i < runs; from = runEnd[i++]) {
      const int count = group.counts[i];
      std::uint32_t rank = index % ranks[i];
      index /= ranks[i];
      int c = kCells - 1;
      for (int occ = count - 1; occ >= 0; --occ, --c) {
        while (term(c, occ) > rank) --c;
        cells[from + occ] = static_cast<std::uint8_t>(c);
        rank -= term(c, occ);
      }
    }
  };

  std::array<std::uint8_t, kCells> cells{};
  for (std::size_t i = 0, j = 0; i < runs; ++i)
    for (int c = 0; c < kCells; ++c)
      if (goal[c] == group.kinds[i]) cells[j++] = static_cast<std::uint8_t>(c);
  group.dist[indexOf(cells.data())] = 0;

  // Breadth first, one depth after another, with no queue: each pass finds the states of the
  // last depth in the table itself, so the build needs the table's memory alone (a queue of
  // states would need several times that). While the last depth is small, its states are expanded
  // (top down); once it is large beside what is left, each state not yet reached looks for a
  // neighbour at the last depth instead (bottom up), and most find one in a few moves.
  std::array<std::uint8_t, kCells> next{};
  auto neighbour = [&](const std::uint8_t* from, int m) {
    const auto& dest = kMoveTables.dest[m];
    for (int j = 0; j < width; ++j) next[j] = dest[from[j]];
    // Each kind's run back in increasing order (runs are short: insertion sort).
    for (std::size_t i = 0, first = 0; i < runs; first = runEnd[i++])
      for (int a = static_cast<int>(first) + 1; a < runEnd[i]; ++a)
        for (int b = a; b > static_cast<int>(first) && next[b - 1] > next[b]; --b) std::swap(next[b - 1], next[b]);
    return indexOf(next.data());
  };
  constexpr std::uint8_t kUnreached = 0xFF, kNoState = 0xFE;  // kNoState: two pieces on one cell
  std::uint8_t* const dist = group.dist.data();
  const std::size_t size = group.dist.size();
  std::size_t expanded = 0, frontier = 1, unreached = size - 1;
  bool screened = false;  // the indices that are no state are marked
  for (std::uint8_t depth = 1; depth < kNoState; ++depth) {
    const std::uint8_t last = depth - 1;
    std::size_t reached = 0;
    if (frontier * kMoveCount <= unreached * 6) {
      for (auto* at = static_cast<std::uint8_t*>(std::memchr(dist, last, size)); at;
           at = static_cast<std::uint8_t*>(std::memchr(at + 1, last, size - (at + 1 - dist)))) {
        if (stop && ++expanded % 4096 == 0 && stop->load(std::memory_order_relaxed)) return;
        cellsOf(static_cast<std::uint32_t>(at - dist), cells.data());
        for (int m = 0; m < kMoveCount; ++m) {
          std::uint8_t& slot = dist[neighbour(cells.data(), m)];
          if (slot != kUnreached) continue;
          slot = depth;
          ++reached;
        }
      }
    } else {
      for (auto* at = static_cast<std::uint8_t*>(std::memchr(dist, kUnreached, size)); at;
           at = static_cast<std::uint8_t*>(std::memchr(at + 1, kUnreached, size - (at + 1 - dist)))) {
        if (stop && ++expanded % 4096 == 0 && stop->load(std::memory_order_relaxed)) return;
        cellsOf(static_cast<std::uint32_t>(at - dist), cells.data());
        if (!screened) {
          std::uint32_t used = 0;
          bool clash = false;
          for (int j = 0; j < width && !clash; ++j) {
            clash = (used >> cells[j]) & 1u;
            used |= 1u << cells[j];
          }
          if (clash) {
            *at = kNoState;
            --unreached;
            continue;
          }
        }
        for (int m = 0; m < kMoveCount; ++m)
          if (dist[neighbour(cells.data(), m)] == last) {
            *at = depth;
            ++reached;
            break;
          }
      }
      screened = true;
    }
    if (reached == 0) break;
    frontier = reached;
    unreached -= reached;
  }
}

int PatternDatabase::lowerBound(const KindLayout& layout) const {
  std::array<std::uint32_t, kMaxKinds> index{};
  std::array<std::uint8_t, kMaxKinds> seen{};
  for (int c = 0; c < kCells; ++c) {
    const std::uint8_t k = layout[c];
    if (k == 0) continue;
    index[groupOf_[k]] += mult_[k] * term(c, seen[k]++);
  }
  int best = 0;
  for (std::size_t g = 0; g < groups_.size(); ++g) best = std::max<int>(best, groups_[g].dist[index[g]]);
  return best;
}

std::size_t PatternDatabase::bytes() const {
  std::size_t total = 0;
  for (const Group& g : groups_) total += g.dist.size();
  return total;
}

}  // namespace board
