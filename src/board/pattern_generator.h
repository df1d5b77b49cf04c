// Generating the five patterns of a level: target cells and kinds, start cells, move budgets.
#pragma once

#include <vector>

#include "board/cells.h"
#include "board/chobi.h"
#include "board/level.h"

namespace board {

inline constexpr int kPatternsPerLevel = 5;
// Draws of a target cell or a start cell before the bounded redraw gives way to its fallback.
inline constexpr int kMaxDraws = 32;

// Uniform integers in [a, b) (a when the range is empty).
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual int rangeInt(int a, int b) = 0;
};

// How many target pieces a level has (n, at most 19) and how many target kinds they are drawn
// from (k, at most 8).
struct PieceCounts {
  int n;
  int k;
};
PieceCounts pieceCounts(int planet, int level);

// Budget of pattern i (0..4) of a level: 14 + 2 x planet + level - i.
int maxMovesFor(int planet, int level, int pattern);

// One draw of a start cell for a target cell, from the region far from it (never its own row).
// Cells above 18 give 0 with no draw; cells below 0 draw as row 0 does.
int getIndexCurrent(int index, RandomSource& random);
// The cells a start cell for `target` may be drawn from, in increasing order.
std::vector<int> startRegion(int target);

// True when `patternToReachIndex` holds `number`.
bool hasExist(const std::vector<int>& patternToReachIndex, int number);
// True when a target piece already stands in that cell of the start layout.
bool hasExistInCurrent(const std::vector<Chobi>& currentPattern, int index);

struct GenerationInput {
  int planet = 0;        // decides the piece counts
  int level = 0;         // the level number within the planet
  int budgetPlanet = 0;  // the stored planet number the budgets are counted from
};

// How often the bounded draws gave way to their fallbacks (see generatePatterns).
struct GenerationStats {
  int targetFallbacks = 0;  // target cell chosen among the cells still free
  int startFallbacks = 0;   // start cell chosen among the free cells of its region
  int reassignments = 0;    // region full: earlier start pieces moved along an exchange chain
  int solvedRedraws = 0;    // start cells drawn again because the start layout was already solved
};

// The five patterns of a level, in playing order. The kinds of the level are drawn once from the
// first k entries of `gems` and serve all five patterns. Empty when `gems` or `relleno` is
// empty; with fewer than k gems, only those there are drawn from.
//
// Every draw is bounded, so generation always ends:
//  - a target cell is redrawn at most kMaxDraws times while it repeats an earlier one, then
//    taken uniformly among the cells not yet chosen;
//  - a start cell is redrawn from its region at most kMaxDraws times while it lands on an earlier
//    start piece, then taken uniformly among the free cells of its region;
//  - when every cell of its region already holds an earlier start piece, an exchange chain
//    (augmenting path) moves earlier pieces to other free cells of their own regions so that one
//    cell of the region comes free. Such a chain always exists: all 19 cells can be target cells
//    at once with distinct start cells in their regions, so any set of targets has an assignment.
//
// A start layout that already satisfies its target (possible when pieces of one kind start on
// each other's target cells) has its start cells drawn again, at most kMaxDraws times.
std::vector<Level> generatePatterns(const GenerationInput& input, const std::vector<Chobi>& gems,
                                    const std::vector<Chobi>& relleno, RandomSource& random,
                                    GenerationStats* stats = nullptr);

}  // namespace board
