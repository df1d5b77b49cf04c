// Building the distance tables: grouping the kinds, indexing positions, one search per group.
#include "board/pattern_database.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <mutex>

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

// A move on a set of cells, and a set's rank, by halves of the board: each a lookup of the low ten
// cells and one of the high nine (a move takes each cell somewhere of its own, so the two halves'
// images never meet).
struct HalfTables {
  std::array<std::array<std::uint32_t, 1024>, kMoveCount> movedLow{};
  std::array<std::array<std::uint32_t, 512>, kMoveCount> movedHigh{};
  std::array<std::uint32_t, 1024> rankLow{};
  std::array<std::array<std::uint32_t, 512>, 11> rankHigh{};  // by the count of low cells before
  HalfTables() {
    for (int m = 0; m < kMoveCount; ++m) {
      for (std::uint32_t x = 0; x < 1024; ++x)
        for (int c = 0; c < 10; ++c)
          if ((x >> c) & 1u) movedLow[m][x] |= 1u << kMoveTables.dest[m][c];
      for (std::uint32_t x = 0; x < 512; ++x)
        for (int c = 0; c < 9; ++c)
          if ((x >> c) & 1u) movedHigh[m][x] |= 1u << kMoveTables.dest[m][c + 10];
    }
    for (std::uint32_t x = 0; x < 1024; ++x)
      for (int c = 0, occ = 0; c < 10; ++c)
        if ((x >> c) & 1u) rankLow[x] += term(c, occ++);
    for (int before = 0; before <= 10; ++before)
      for (std::uint32_t x = 0; x < 512; ++x)
        for (int c = 0, occ = before; c < 9; ++c)
          if ((x >> c) & 1u) rankHigh[before][x] += term(c + 10, occ++);
  }
  std::uint32_t moved(int m, std::uint32_t cells) const {
    return movedLow[m][cells & 1023u] | movedHigh[m][cells >> 10];
  }
  std::uint32_t rank(std::uint32_t cells) const {
    return rankLow[cells & 1023u] + rankHigh[std::popcount(cells & 1023u)][cells >> 10];
  }
};

std::shared_ptr<const PatternDatabase::CountMoves> PatternDatabase::countMoves(int count) {
  // Shared by every table alive that needs them and let go with the last, so a level holds the
  // counts its patterns need, not every count a long session has met. Each table holds its own,
  // so a worker still searching while the program ends holds them too; the cache itself is never
  // freed, for the same reason.
  static auto* const lock = new std::mutex;
  static auto* const kept = new std::array<std::weak_ptr<const CountMoves>, kCells + 1>;
  static const HalfTables* const half = new HalfTables;
  std::lock_guard<std::mutex> hold(*lock);
  std::weak_ptr<const CountMoves>& slot = (*kept)[static_cast<std::size_t>(count)];
  if (auto alive = slot.lock()) return alive;
  auto made = std::make_shared<CountMoves>();
  CountMoves& t = *made;
  const std::uint32_t size = kBinom.c[kCells][count];
  t.after.resize(std::size_t{size} * kMoveCount);
  t.cells.resize(size);
  // Every set of `count` cells in rank order: the next set after each is the next combination.
  std::uint32_t cells = (1u << count) - 1;
  for (std::uint32_t rank = 0; rank < size; ++rank) {
    t.cells[rank] = cells;
    for (int m = 0; m < kMoveCount; ++m)
      t.after[std::size_t{rank} * kMoveCount + static_cast<std::size_t>(m)] = half->rank(half->moved(m, cells));
    if (cells == 0) break;
    const std::uint32_t low = cells & (0u - cells), ripple = cells + low;
    cells = ripple | (((cells ^ ripple) >> 2) / low);
  }
  slot = made;
  return made;
}

PatternDatabase::PatternDatabase(const KindLayout& goal, std::size_t maxEntries, const std::atomic<bool>* stop) {
  groupOf_.fill(-1);
  std::array<int, kMaxKinds> count{};
  for (std::uint8_t k : goal)
    if (k != 0 && k < kMaxKinds) ++count[k];
  std::array<int, kMaxKinds> slotOf{};
  for (int k = 1; k < kMaxKinds; ++k)
    if (count[k] > 0) {
      slotOf[k] = present_;
      held_[static_cast<std::size_t>(present_)] = countMoves(count[k]);
      moves_[static_cast<std::size_t>(present_)] = held_[static_cast<std::size_t>(present_)].get();
      ++present_;
    }
  const auto sizes = groupKinds(goal, maxEntries, [&](int k, int n, std::size_t g, std::size_t before) {
    if (g == groups_.size()) groups_.emplace_back();
    mult_[k] = static_cast<std::uint32_t>(before);
    groupOf_[k] = static_cast<std::int8_t>(g);
    groups_[g].kinds.push_back(static_cast<std::uint8_t>(k));
    groups_[g].counts.push_back(static_cast<std::uint8_t>(n));
    groups_[g].slots.push_back(slotOf[k]);
    groups_[g].mults.push_back(mult_[k]);
  });
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    groups_[g].dist.reset(sizes[g]);
    build(groups_[g], goal, stop);
  }
}

PatternDatabase::State PatternDatabase::stateOf(const KindLayout& layout) const {
  State state{};
  std::array<std::uint8_t, kMaxKinds> seen{};
  std::array<int, kMaxKinds> slot{};
  for (int k = 1, s = 0; k < kMaxKinds; ++k)
    if (groupOf_[k] >= 0) slot[k] = s++;
  for (int c = 0; c < kCells; ++c) {
    const std::uint8_t k = layout[c];
    if (k == 0 || groupOf_[k] < 0) continue;
    state[static_cast<std::size_t>(slot[k])] += term(c, seen[k]++);
  }
  return state;
}

void PatternDatabase::build(Group& group, const KindLayout& goal, const std::atomic<bool>* stop) const {
  // An index is each kind's rank weighted by its multiplier: the ranks are its digits, the first
  // kind's the fastest to change. A move is a lookup a kind in the shared rank tables.
  const std::size_t width = group.kinds.size();
  std::array<const CountMoves*, kMaxKinds> moves{};
  std::array<std::uint32_t, kMaxKinds> radix{}, mult{};
  for (std::size_t i = 0; i < width; ++i) {
    moves[i] = countMoves(group.counts[i]).get();  // held by held_ while this table lives
    radix[i] = kBinom.c[kCells][group.counts[i]];
    mult[i] = mult_[group.kinds[i]];
  }
  std::array<std::uint32_t, kMaxKinds> digit{};
  auto digitsOf = [&](std::size_t index) {
    for (std::size_t i = 0; i < width; ++i) {
      digit[i] = static_cast<std::uint32_t>(index % radix[i]);
      index /= radix[i];
    }
  };
  auto neighbours = [&](std::array<std::uint32_t, kMoveCount>& around) {
    for (std::size_t i = 0; i < width; ++i) {
      const std::uint32_t* row = moves[i]->after.data() + std::size_t{digit[i]} * kMoveCount;
      for (int m = 0; m < kMoveCount; ++m) around[static_cast<std::size_t>(m)] += mult[i] * row[m];
    }
  };
  {
    std::uint32_t index = 0;
    std::array<std::uint8_t, kMaxKinds> seen{};
    for (int c = 0; c < kCells; ++c)
      for (std::size_t i = 0; i < width; ++i)
        if (goal[c] == group.kinds[i]) index += mult[i] * term(c, seen[i]++);
    group.dist.set(index, 0);
  }

  // Breadth first, one depth after another, with no queue: each pass finds the states of the
  // last depth in the table itself, so the build needs the table's memory alone (a queue of
  // states would need several times that). While the last depth is small, its states are expanded
  // (top down); once it is large beside what is left, each state not yet reached looks for a
  // neighbour at the last depth instead (bottom up), and most find one in a few moves.
  constexpr std::uint8_t kUnreached = Distances::kUnreached, kNoState = Distances::kNoState;
  Distances& dist = group.dist;
  const std::size_t size = dist.size;
  std::size_t expanded = 0, frontier = 1, unreached = size - 1;
  bool screened = false;  // the indices that are no state are marked
  // Calls visit(index) for each entry that held `value` when its word was reached, in order;
  // false once the build is stopped. Sixteen entries are compared at once.
  auto each = [&](std::uint8_t value, auto&& visit) {
    const std::uint64_t ones = 0x1111111111111111u, pattern = ones * value;
    for (std::size_t w = 0; w < dist.words.size(); ++w) {
      const std::uint64_t x = dist.words[w] ^ pattern;  // a nibble of 0 where the entry holds value
      for (std::uint64_t hit = ~(x | x >> 1 | x >> 2 | x >> 3) & ones; hit != 0; hit &= hit - 1) {
        if (stop && ++expanded % 4096 == 0 && stop->load(std::memory_order_relaxed)) return false;
        visit(w * 16 + static_cast<std::size_t>(std::countr_zero(hit)) / 4);
      }
    }
    return true;
  };
  for (std::uint8_t depth = 1; depth <= Distances::kFarthest; ++depth) {
    const std::uint8_t last = depth - 1;
    std::size_t reached = 0;
    if (frontier * kMoveCount <= unreached * 6) {
      const bool going = each(last, [&](std::size_t at) {
        digitsOf(at);
        std::array<std::uint32_t, kMoveCount> around{};
        neighbours(around);
        for (int m = 0; m < kMoveCount; ++m) {
          const std::size_t slot = around[static_cast<std::size_t>(m)];
          if (dist.get(slot) != kUnreached) continue;
          dist.set(slot, depth);
          ++reached;
        }
      });
      if (!going) return;
    } else {
      std::size_t previous = size;  // the digits are those of this index: the next one counts on
      const bool going = each(kUnreached, [&](std::size_t index) {
        if (index == previous + 1) {
          for (std::size_t i = 0; i < width && ++digit[i] == radix[i]; ++i) digit[i] = 0;
        } else {
          digitsOf(index);
        }
        previous = index;
        if (!screened) {
          std::uint32_t used = 0;
          bool clash = false;
          for (std::size_t i = 0; i < width && !clash; ++i) {
            const std::uint32_t cells = moves[i]->cells[digit[i]];
            clash = (used & cells) != 0;
            used |= cells;
          }
          if (clash) {
            dist.set(index, kNoState);
            --unreached;
            return;
          }
        }
        // All fourteen neighbours first, so their reads go out together.
        std::array<std::uint32_t, kMoveCount> around{};
        neighbours(around);
        for (int m = 0; m < kMoveCount; ++m)
          if (dist.get(around[static_cast<std::size_t>(m)]) == last) {
            dist.set(index, depth);
            ++reached;
            break;
          }
      });
      if (!going) return;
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
  for (std::size_t g = 0; g < groups_.size(); ++g) best = std::max(best, groups_[g].dist.bound(index[g]));
  return best;
}

std::size_t PatternDatabase::bytes() const {
  std::size_t total = 0;
  for (const Group& g : groups_) total += g.dist.words.size() * sizeof(std::uint64_t);
  return total;
}

}  // namespace board
