// Pattern generation: piece counts, budgets, start regions, and the invariants of every pattern of
// every level of planets 0 to 30, for many seeds and for draws that always repeat.
#include "board/pattern_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>

#include "board/pattern_match.h"
#include "board/rings.h"
#include "seeded_source.h"

namespace {

using board::Chobi;
using board::kCells;
using board::Level;

// A gem's number is both its look and its place in the list, so comparing gemNumber with k tells
// whether a kind was drawn from the first k entries. With k = 3 just gem0, gem1 and gem2 may turn
// up.
std::vector<Chobi> makeGems() {
  std::vector<Chobi> gems;
  for (int i = 0; i < 8; ++i) gems.emplace_back("gem" + std::to_string(i), i);
  return gems;
}

// The three share one tag and differ by look alone, so a test that tells fillers apart has to
// compare look. Looks 200 to 202 stay clear of the gems' 0 to 7.
std::vector<Chobi> makeFillers() { return {Chobi("relleno", 200), Chobi("relleno", 201), Chobi("relleno", 202)}; }

// rfind from position 0 matches at the very start or not at all, so it is a prefix test: "gem3"
// gives 3 and "relleno" gives -1. A tag of "gem" with no digits after it would make stoi throw.
int gemNumber(const std::string& tag) { return tag.rfind("gem", 0) == 0 ? std::stoi(tag.substr(3)) : -1; }
int gemNumber(const Chobi& c) { return gemNumber(c.tag); }

// Draws that always give the low end (or the high end) of the range: every redraw repeats, so
// each bounded draw has to give way to its fallback.
class StuckSource : public board::RandomSource {
 public:
  explicit StuckSource(bool high) : high_(high) {}
  // The upper end b is exclusive, as in SeededSource: for (0, 8) this gives 0 or 7. An empty range
  // gives a, so the result never falls below a.
  int rangeInt(int a, int b) override { return b <= a ? a : (high_ ? b - 1 : a); }

 private:
  bool high_;
};

// Counts the draws passed on to a seeded source, so that a test can show that a call took none.
class CountingSource : public board::RandomSource {
 public:
  int rangeInt(int a, int b) override {
    ++draws;
    return random.rangeInt(a, b);
  }
  boardtest::SeededSource random{3};
  int draws = 0;
};

// Whether the pieces can be given distinct start cells among `cells`, each of the piece's kind
// and in its target's region (a bipartite matching, found by augmenting paths).
bool startCellsAssignable(const Level& level, const std::vector<int>& cells) {
  const auto& targets = level.patternToReachIndex;
  // holder[c] is the index in targets of the piece now given cell c, or -1 while c is free.
  std::array<int, kCells> holder;
  holder.fill(-1);
  // Finds piece j a cell, moving earlier pieces on if it must. With targets 9 and 13 of one kind
  // and cells 0 and 17, the first piece takes 0. The second may use 0 but not 17, so the first is
  // placed again, on 17, and 0 goes to the second. Taking the first free cell without this would
  // fail a good pattern.
  std::function<bool(int, std::array<bool, kCells>&)> place = [&](int j, std::array<bool, kCells>& seen) {
    const auto region = board::startRegion(targets[j]);
    for (int c : cells) {
      if (seen[c] || std::find(region.begin(), region.end(), c) == region.end()) continue;
      if (level.currentPattern[c].tag != level.patternToReach[targets[j]].tag) continue;
      // Marked before the recursion and shared with it, so a cell is tried at most once per
      // attempt and the chain of displaced pieces can't go round for ever.
      seen[c] = true;
      if (holder[c] < 0 || place(holder[c], seen)) {
        holder[c] = j;
        return true;
      }
    }
    return false;
  };
  for (int j = 0; j < static_cast<int>(targets.size()); ++j) {
    std::array<bool, kCells> seen{};
    // One failure settles it: a piece with no augmenting path now gains none from pieces placed
    // later. The seen marks start empty for each piece, since earlier moves may have opened new
    // ways.
    if (!place(j, seen)) return false;
  }
  return true;
}

// Checks every invariant of the five patterns of one level; returns the level's kinds.
std::vector<std::string> expectInvariants(const std::vector<Level>& patterns, int planet, int level,
                                          const std::string& where) {
  const board::PieceCounts counts = board::pieceCounts(planet, level);
  EXPECT_EQ(patterns.size(), 5u) << where;
  std::vector<std::string> kinds;
  for (int i = 0; i < static_cast<int>(patterns.size()); ++i) {
    const Level& p = patterns[i];
    const std::string at = where + " pattern " + std::to_string(i);
    // The planet number stands in for the stored one too, so callers must pass the same number in
    // both fields. Planet 3, level 5 gives 14 + 6 + 5 = 25 for the first pattern and 21 for the
    // fifth.
    EXPECT_EQ(p.maxMoves, 14 + 2 * planet + level - i) << at;
    EXPECT_EQ(p.currentPattern.size(), 19u) << at;
    EXPECT_EQ(p.patternToReach.size(), 19u) << at;
    // An EXPECT records the failure and carries on, so leave here before cells 0 to 18 are indexed
    // in a layout of another size.
    if (p.currentPattern.size() != 19u || p.patternToReach.size() != 19u) return kinds;

    const auto& targets = p.patternToReachIndex;
    EXPECT_EQ(static_cast<int>(targets.size()), counts.n) << at;
    // The set drops duplicates, so it is smaller than the list as soon as two pieces share a
    // target cell.
    EXPECT_EQ(std::set<int>(targets.begin(), targets.end()).size(), targets.size()) << at << ": target cells repeat";
    std::vector<std::string> these;
    for (int t : targets) {
      EXPECT_TRUE(board::isCell(t)) << at;
      if (!board::isCell(t)) return kinds;
      const Chobi& want = p.patternToReach[t];
      // A filler on a target cell has gem number -1 and fails here.
      EXPECT_GE(gemNumber(want), 0) << at << ": target cell " << t << " holds " << want.tag;
      EXPECT_LT(gemNumber(want), counts.k) << at << ": kind beyond the first k";
      these.push_back(want.tag);
    }
    if (i == 0) kinds = these;
    // Compared in order: the piece at each position in the target list must keep its kind through
    // all five patterns, though its cell may change. The first pattern supplies the reference.
    EXPECT_EQ(these, kinds) << at << ": the kinds differ from the first pattern's";

    std::vector<int> startCells;
    for (int c = 0; c < kCells; ++c) {
      const bool target = std::find(targets.begin(), targets.end(), c) != targets.end();
      if (!target) {
        EXPECT_TRUE(p.patternToReach[c].isFiller()) << at << ": cell " << c;
      }
      if (!p.currentPattern[c].isFiller()) {
        startCells.push_back(c);
      } else if (!target) {
        // A filler waiting on a target cell is left out, because the goal shows a gem there.
        // Everywhere else a filler must look the same in both layouts.
        EXPECT_EQ(p.currentPattern[c].look, p.patternToReach[c].look) << at << ": filler differs at " << c;
      }
    }
    EXPECT_EQ(static_cast<int>(startCells.size()), counts.n) << at << ": start pieces";
    // Together with the count above, this leaves no stray piece: n pieces on distinct cells use up
    // all n start cells.
    EXPECT_TRUE(startCellsAssignable(p, startCells)) << at << ": start cells outside their regions";
  }
  return kinds;
}

TEST(PatternCounts, PiecesAndKindsByPlanetAndLevel) {
  struct Case {
    int planet, level, n, k;
  };
  // The rows sit on both sides of each step: on planet 0 the pieces go from 2 to 3 between levels
  // 3 and 4. They also cover the caps, 19 pieces (one a cell) and 8 kinds, and a negative planet,
  // which gives no pieces but still one kind.
  const Case cases[] = {
      {0, 0, 2, 1}, {0, 1, 2, 1},   {0, 2, 2, 2},   {0, 3, 2, 2},   {0, 4, 3, 2},   {0, 6, 3, 2},  {0, 7, 3, 3},
      {0, 9, 3, 3}, {1, 0, 3, 2},   {1, 2, 3, 3},   {1, 4, 4, 3},   {1, 7, 4, 4},   {5, 0, 7, 6},  {4, 4, 7, 6},
      {6, 9, 9, 8}, {16, 0, 18, 8}, {16, 4, 19, 8}, {17, 0, 19, 8}, {30, 9, 19, 8}, {-3, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const auto got = board::pieceCounts(c.planet, c.level);
    EXPECT_EQ(got.n, c.n) << "planet " << c.planet << " level " << c.level;
    EXPECT_EQ(got.k, c.k) << "planet " << c.planet << " level " << c.level;
  }
}

TEST(PatternCounts, MoveBudgetsFallByOneFromPatternToPattern) {
  struct Case {
    int planet, level;
    std::array<int, 5> budgets;
  };
  const Case cases[] = {
      {0, 0, {14, 13, 12, 11, 10}},
      {0, 9, {23, 22, 21, 20, 19}},
      {1, 0, {16, 15, 14, 13, 12}},
      {3, 5, {25, 24, 23, 22, 21}},
  };
  boardtest::SeededSource source(5);
  for (const Case& c : cases) {
    const auto patterns = board::generatePatterns({c.planet, c.level, c.planet}, makeGems(), makeFillers(), source);
    // An ASSERT, since the loop below indexes five patterns and must not run on fewer.
    ASSERT_EQ(patterns.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(patterns[i].maxMoves, c.budgets[i]) << c.planet << "/" << c.level;
  }
}

TEST(PatternCounts, BudgetsCountFromTheStoredPlanetNumber) {
  boardtest::SeededSource source(5);
  const auto patterns = board::generatePatterns({2, 1, 4}, makeGems(), makeFillers(), source);
  ASSERT_EQ(patterns.size(), 5u);
  // The stored number 4 adds 2 * 4, giving 23; counting from the planet field, 2, would give 19.
  EXPECT_EQ(patterns[0].maxMoves, 14 + 8 + 1);
  EXPECT_EQ(patterns[0].patternToReachIndex.size(), 4u);  // pieces follow the planet field, 2
}

TEST(StartRegions, EveryDrawLiesInTheRegionAndNeverInTheTargetsRow) {
  boardtest::SeededSource source(11);
  for (int target = 0; target < kCells; ++target) {
    const auto region = board::startRegion(target);
    std::set<int> seen;
    // The largest region has 12 cells, so with even draws 3000 tries leave practically no chance
    // of missing one. That lets the comparison after the loop demand the whole region, while the
    // checks inside rule out anything beyond it.
    for (int i = 0; i < 3000; ++i) {
      const int s = board::getIndexCurrent(target, source);
      ASSERT_NE(std::find(region.begin(), region.end(), s), region.end()) << "target " << target << " drew " << s;
      ASSERT_NE(board::rowOf(s), board::rowOf(target)) << "target " << target;
      seen.insert(s);
    }
    EXPECT_EQ(seen, std::set<int>(region.begin(), region.end())) << "target " << target;
  }
}

TEST(StartRegions, RegionsByRowAndTheCellsOffTheBoard) {
  // One target from each row of 3, 4, 5, 4 and 3 cells. A region leaves out the target's own row
  // and the rows next to it: target 9, in the middle row, keeps just the first and last rows.
  EXPECT_EQ(board::startRegion(1), (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(board::startRegion(5), (std::vector<int>{12, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(board::startRegion(9), (std::vector<int>{0, 1, 2, 16, 17, 18}));
  EXPECT_EQ(board::startRegion(13), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(board::startRegion(17), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  CountingSource source;
  // Cell 19 is one past the board: the answer is 0, and the count shows that no draw was spent on
  // it.
  EXPECT_EQ(board::getIndexCurrent(19, source), 0);
  EXPECT_EQ(source.draws, 0);
  // A negative target is not turned away like 19: it draws from cell 7 up, as a target in the
  // first row does.
  for (int i = 0; i < 200; ++i) EXPECT_GE(board::getIndexCurrent(-4, source), 7);
}

TEST(PatternGeneration, FirstLevelOfFirstPlanetHasTwoPiecesOfTheFirstKind) {
  boardtest::SeededSource source(21);
  const auto patterns = board::generatePatterns({0, 0, 0}, makeGems(), makeFillers(), source);
  const auto kinds = expectInvariants(patterns, 0, 0, "planet 0 level 0");
  // Level 0 of planet 0 has two pieces and k = 1, so both are gem0 whatever the seed draws.
  EXPECT_EQ(kinds, (std::vector<std::string>{"gem0", "gem0"}));
}

TEST(PatternGeneration, InvariantsHoldForEveryPlanetLevelAndSeed) {
  board::GenerationStats stats;
  // Gem numbers met on each planet over all its levels and seeds. Their count must equal k at the
  // planet's highest level: 3 on planet 0, 8 from planet 5 on.
  std::array<std::set<int>, 31> kindsSeen;
  for (int planet = 0; planet <= 30; ++planet) {
    for (int level = 0; level <= 9; ++level) {
      for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // planet * 31 + level is different for each pair and at most 939, below 7919, so no two of
        // the 12,400 runs share a seed.
        boardtest::SeededSource source(seed * 7919 + planet * 31 + level);
        const auto patterns =
            board::generatePatterns({planet, level, planet}, makeGems(), makeFillers(), source, &stats);
        const std::string where =
            "planet " + std::to_string(planet) + " level " + std::to_string(level) + " seed " + std::to_string(seed);
        for (const auto& kind : expectInvariants(patterns, planet, level, where))
          kindsSeen[planet].insert(gemNumber(kind));
        // Stops at the first bad run; otherwise one broken rule could be reported thousands of
        // times.
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  // The kinds reach the k-th entry of gems, so k is not smaller than it should be.
  for (int planet = 0; planet <= 30; ++planet)
    EXPECT_EQ(static_cast<int>(kindsSeen[planet].size()), std::min(planet + 2, 7) + 1) << "planet " << planet;
  // The fallbacks were exercised (and the invariants held through them).
  EXPECT_GT(stats.startFallbacks, 0);
  EXPECT_GT(stats.reassignments, 0);
}

TEST(PatternGeneration, EndsWithTheInvariantsWhenEveryRedrawRepeats) {
  for (bool high : {false, true}) {
    for (int planet = 0; planet <= 30; ++planet) {
      for (int level = 0; level <= 9; ++level) {
        StuckSource source(high);
        // New for each run, so the fallback count checked below belongs to this planet and level
        // alone.
        board::GenerationStats stats;
        const auto patterns =
            board::generatePatterns({planet, level, planet}, makeGems(), makeFillers(), source, &stats);
        expectInvariants(patterns, planet, level,
                         std::string(high ? "high" : "low") + " planet " + std::to_string(planet) + " level " +
                             std::to_string(level));
        // With two or more pieces, the stuck source offers the second piece the cell the first
        // already has, again and again, so just the fallback can end it. A lone piece has nothing
        // to collide with.
        if (board::pieceCounts(planet, level).n > 1) {
          EXPECT_GT(stats.targetFallbacks, 0);
        }
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

TEST(PatternGeneration, CellsOutsideTargetsAndStartsLookAlikeAndFillersVary) {
  boardtest::SeededSource source(4);
  const auto patterns = board::generatePatterns({1, 3, 1}, makeGems(), makeFillers(), source);
  std::set<int> fillerImages;  // by look
  for (const Level& p : patterns)
    for (const Chobi& c : p.currentPattern)
      if (c.isFiller()) fillerImages.insert(c.look);
  EXPECT_EQ(fillerImages.size(), 3u);
  // Target and start cells are drawn anew for each pattern.
  std::set<std::vector<int>> targetSets;
  // The lists are compared in order, so the same cells in another order count as different. More
  // than one is enough, as two patterns may draw alike by chance.
  for (const Level& p : patterns) targetSets.insert(p.patternToReachIndex);
  EXPECT_GT(targetSets.size(), 1u);
}

TEST(PatternGeneration, NoKindsOrNoFillersGiveNoPatterns) {
  boardtest::SeededSource source(4);
  // Either list being empty gives an empty result, not patterns with gaps.
  EXPECT_TRUE(board::generatePatterns({0, 0, 0}, {}, makeFillers(), source).empty());
  EXPECT_TRUE(board::generatePatterns({0, 0, 0}, makeGems(), {}, source).empty());
  // Fewer gems than the level wants: only those there are drawn from.
  const auto patterns =
      board::generatePatterns({9, 9, 9}, {Chobi("gem0", {1}), Chobi("gem1", {2})}, makeFillers(), source);
  ASSERT_EQ(patterns.size(), 5u);
  // This level would take 8 kinds, but the list holds two, so no gem number may reach 2.
  for (int t : patterns[0].patternToReachIndex) EXPECT_LT(gemNumber(patterns[0].patternToReach[t]), 2);
}

TEST(PatternGeneration, LookupHelpers) {
  EXPECT_TRUE(board::hasExist({4, 9, 2}, 2));
  EXPECT_FALSE(board::hasExist({4, 9, 2}, 3));
  std::vector<Chobi> layout(19, Chobi("relleno", {}));
  layout[6] = Chobi("gem3", {});
  EXPECT_TRUE(board::hasExistInCurrent(layout, 6));
  EXPECT_FALSE(board::hasExistInCurrent(layout, 7));
  // Cell 19 is one past the end of the layout and counts as holding no piece.
  EXPECT_FALSE(board::hasExistInCurrent(layout, 19));
}

}  // namespace

// Runs the rules' own pattern test on the start layout, before any turn. The lambda's return type
// is spelled out because a deduced one would copy each tag.
bool solvedAtSetUp(const Level& p) {
  return board::patternSolved([&](int cell) -> const std::string& { return p.currentPattern[cell].tag; },
                              p.patternToReach, p.patternToReachIndex);
}

// Two pieces of one kind can start on each other's target cells; before the start cells were drawn
// again in that case, these seeds gave such a pattern (the one at `pattern`).
TEST(PatternGeneration, NoPatternIsSolvedBeforeTheFirstMove) {
  struct Case {
    std::uint64_t seed;
    int level, pattern;
  };
  // Such a start is within the region rules: targets 1 and 17 lie in each other's regions, so two
  // gem0 pieces starting on 17 and 1 already fill both.
  for (const Case& c : std::vector<Case>{{14, 0, 2}, {16, 0, 2}, {37, 0, 3}, {40, 2, 2}, {87, 0, 4}}) {
    boardtest::SeededSource source(c.seed);
    board::GenerationStats stats;
    const auto patterns = board::generatePatterns({0, c.level, 0}, makeGems(), makeFillers(), source, &stats);
    const std::string where = "seed " + std::to_string(c.seed) + " level " + std::to_string(c.level);
    expectInvariants(patterns, 0, c.level, where);
    // Exactly one redraw over the five patterns: the case did come up, and the first new draw
    // settled it. The invariants are checked as well, since redrawn start cells must still lie in
    // their regions.
    EXPECT_EQ(stats.solvedRedraws, 1) << where;
    for (const Level& p : patterns) EXPECT_FALSE(solvedAtSetUp(p)) << where;
  }

  // About 1 in 500 patterns of the first planet needed it; none is solved now.
  board::GenerationStats stats;
  for (std::uint64_t seed = 1; seed <= 300; ++seed)
    for (int level = 0; level <= 9; ++level) {
      boardtest::SeededSource source(seed);
      for (const Level& p : board::generatePatterns({0, level, 0}, makeGems(), makeFillers(), source, &stats))
        ASSERT_FALSE(solvedAtSetUp(p)) << "seed " << seed << " level " << level;
    }
  // 300 seeds, ten levels and five patterns make 15,000 patterns, so about 30 redraws are expected
  // at that rate. A count of 0 would mean the loop never met the case it is there to check.
  EXPECT_GT(stats.solvedRedraws, 0);
}
