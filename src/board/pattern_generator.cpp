// Pattern generation: the level's kinds, then per pattern the target cells, fillers and start cells.
#include "board/pattern_generator.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "board/pattern_match.h"
#include "board/rings.h"

namespace board {

PieceCounts pieceCounts(int planet, int level) {
  // min(P + 1, 18) + 1 written as min(P, 17) + 2 and so on, so no planet number overflows; a
  // negative planet (not a stored one) gives no pieces of at least one kind.
  PieceCounts c;
  if (level <= 1) {
    c = {std::min(planet, 17) + 2, std::min(planet, 7) + 1};
  } else if (level <= 3) {
    c = {std::min(planet, 17) + 2, std::min(planet, 6) + 2};
  } else if (level <= 6) {
    c = {std::min(planet, 16) + 3, std::min(planet, 6) + 2};
  } else {
    c = {std::min(planet, 16) + 3, std::min(planet, 5) + 3};
  }
  return {std::max(c.n, 0), std::max(c.k, 1)};
}

int maxMovesFor(int planet, int level, int pattern) {
  const long long moves = 14 + 2LL * planet + level - pattern;
  return static_cast<int>(std::clamp<long long>(moves, INT32_MIN, INT32_MAX));
}

int getIndexCurrent(int index, RandomSource& random) {
  if (index > 18) return 0;
  if (index <= 2) return random.rangeInt(7, 19);
  if (index <= 6) return random.rangeInt(12, 19);
  if (index <= 11) return random.rangeInt(0, 2) != 0 ? random.rangeInt(16, 19) : random.rangeInt(0, 3);
  if (index <= 15) return random.rangeInt(0, 7);
  return random.rangeInt(0, 12);
}

std::vector<int> startRegion(int target) {
  auto span = [](int from, int to) {
    std::vector<int> cells;
    for (int c = from; c < to; ++c) cells.push_back(c);
    return cells;
  };
  if (target > 18) return {0};
  if (target <= 2) return span(7, 19);
  if (target <= 6) return span(12, 19);
  if (target <= 11) return {0, 1, 2, 16, 17, 18};
  if (target <= 15) return span(0, 7);
  return span(0, 12);
}

bool hasExist(const std::vector<int>& patternToReachIndex, int number) {
  return std::find(patternToReachIndex.begin(), patternToReachIndex.end(), number) != patternToReachIndex.end();
}

bool hasExistInCurrent(const std::vector<Chobi>& currentPattern, int index) {
  if (index < 0 || index >= static_cast<int>(currentPattern.size())) return false;
  return !currentPattern[index].isFiller();
}

namespace {

// The start cells of one pattern while they are being placed: which piece holds each cell.
struct StartCells {
  std::array<int, kCells> holder;
  std::vector<int> targetOf;  // target cell of piece j

  StartCells() { holder.fill(-1); }
  bool taken(int cell) const { return holder[cell] >= 0; }

  // Finds a cell of the piece's region for it, moving earlier pieces along an exchange chain to
  // other cells of their own regions where needed (one search of an augmenting path).
  bool place(int piece, std::array<bool, kCells>& visited) {
    for (int c : startRegion(targetOf[piece])) {
      if (visited[c]) continue;
      visited[c] = true;
      if (!taken(c) || place(holder[c], visited)) {
        holder[c] = piece;
        return true;
      }
    }
    return false;
  }
};

int drawTargetCell(const std::vector<int>& chosen, RandomSource& random, GenerationStats* stats) {
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    const int c = random.rangeInt(0, kCells);
    if (!hasExist(chosen, c)) return c;
  }
  std::vector<int> free;
  for (int c = 0; c < kCells; ++c)
    if (!hasExist(chosen, c)) free.push_back(c);
  if (stats) ++stats->targetFallbacks;
  return free[random.rangeInt(0, static_cast<int>(free.size()))];
}

// Places piece j's start cell; returns false only if no assignment at all exists, which the
// region table rules out (see the header).
bool placeStart(StartCells& starts, int piece, RandomSource& random, GenerationStats* stats) {
  const int target = starts.targetOf[piece];
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    const int s = getIndexCurrent(target, random);
    if (!starts.taken(s)) {
      starts.holder[s] = piece;
      return true;
    }
  }
  std::vector<int> free;
  for (int c : startRegion(target))
    if (!starts.taken(c)) free.push_back(c);
  if (!free.empty()) {
    if (stats) ++stats->startFallbacks;
    starts.holder[free[random.rangeInt(0, static_cast<int>(free.size()))]] = piece;
    return true;
  }
  if (stats) ++stats->reassignments;
  std::array<bool, kCells> visited{};
  return starts.place(piece, visited);
}

// Draws the start cell of each piece in list order and writes the kinds into currentPattern.
void placeStarts(Level& level, int n, const std::vector<Chobi>& kinds, RandomSource& random, GenerationStats* stats) {
  StartCells starts;
  starts.targetOf = level.patternToReachIndex;
  for (int j = 0; j < n; ++j) {
    const int t = level.patternToReachIndex[j];
    if (!placeStart(starts, j, random, stats)) {
      // Unreachable with the region table; keep the invariants that can be kept: a free cell
      // outside the target's row, else any free cell (there is one: fewer than 19 are placed).
      int fallback = -1;
      for (int c = 0; c < kCells && fallback < 0; ++c)
        if (!starts.taken(c) && rowOf(c) != rowOf(t)) fallback = c;
      for (int c = 0; c < kCells && fallback < 0; ++c)
        if (!starts.taken(c)) fallback = c;
      starts.holder[fallback] = j;
    }
  }
  // An exchange chain never frees a cell, so writing the kinds once at the end is the same as
  // writing each piece as it lands.
  for (int cell = 0; cell < kCells; ++cell)
    if (starts.taken(cell)) level.currentPattern[cell] = kinds[starts.holder[cell]];
}

bool startsSolved(const Level& level) {
  return patternSolved([&](int cell) -> const std::string& { return level.currentPattern[cell].tag; },
                       level.patternToReach, level.patternToReachIndex);
}

Level generateOne(const GenerationInput& input, int patternNumber, int n, const std::vector<Chobi>& kinds,
                  const std::vector<Chobi>& relleno, RandomSource& random, GenerationStats* stats) {
  Level level;
  level.maxMoves = maxMovesFor(input.budgetPlanet, input.level, patternNumber);

  for (int j = 0; j < n; ++j)
    level.patternToReachIndex.push_back(drawTargetCell(level.patternToReachIndex, random, stats));

  for (int cell = 0; cell < kCells; ++cell) {
    const Chobi& f = relleno[random.rangeInt(0, static_cast<int>(relleno.size()))];
    level.currentPattern.push_back(f);
    level.patternToReach.push_back(f);
  }

  for (int j = 0; j < n; ++j) level.patternToReach[level.patternToReachIndex[j]] = kinds[j];

  // A start layout that already satisfies the target would be won before the first move, and the
  // test only runs after a move: such a layout is drawn again (the start cells only; target cells,
  // kinds and fillers stay). Only when every layout satisfies it (one kind on every cell) does the
  // last draw stand.
  std::vector<Chobi> fillers = level.currentPattern;
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    level.currentPattern = fillers;
    placeStarts(level, n, kinds, random, stats);
    if (!startsSolved(level)) break;
    if (stats) ++stats->solvedRedraws;
  }
  return level;
}

}  // namespace

std::vector<Level> generatePatterns(const GenerationInput& input, const std::vector<Chobi>& gems,
                                    const std::vector<Chobi>& relleno, RandomSource& random, GenerationStats* stats) {
  if (gems.empty() || relleno.empty()) return {};
  const PieceCounts counts = pieceCounts(input.planet, input.level);
  const int n = std::clamp(counts.n, 0, kCells);
  const int k = std::clamp(counts.k, 1, static_cast<int>(gems.size()));

  std::vector<Chobi> kinds;
  for (int j = 0; j < n; ++j) kinds.push_back(gems[random.rangeInt(0, k)]);

  std::vector<Level> patterns;
  for (int i = 0; i < kPatternsPerLevel; ++i)
    patterns.push_back(generateOne(input, i, n, kinds, relleno, random, stats));
  return patterns;
}

}  // namespace board
