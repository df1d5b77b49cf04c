// A lower bound that needs no tables: how far each wanted piece is from a cell that asks for it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "board/pattern_database.h"
#include "board/solver_moves.h"

namespace board {

// Moves a lone piece needs from one cell to another, by the rings it can ride.
struct CellDistances {
  std::array<std::array<std::uint8_t, kCells>, kCells> d{};
  constexpr CellDistances() {
    for (auto& row : d) row.fill(0xFF);
    for (int c = 0; c < kCells; ++c) {
      d[c][c] = 0;
      for (int m = 0; m < kMoveCount; ++m)
        if (kMoveTables.dest[m][c] != c) d[c][kMoveTables.dest[m][c]] = 1;
    }
    for (int k = 0; k < kCells; ++k)
      for (int a = 0; a < kCells; ++a)
        for (int b = 0; b < kCells; ++b)
          if (d[a][k] != 0xFF && d[k][b] != 0xFF && d[a][k] + d[k][b] < d[a][b])
            d[a][b] = static_cast<std::uint8_t>(d[a][k] + d[k][b]);
  }
};
inline constexpr CellDistances kCellDistances{};

// A move shifts each piece of one ring by one step, so no piece comes more than one move nearer
// and the six together no more than six: the largest distance and a sixth of their sum are both
// bounds. Zero exactly at the goal (the board holds as many pieces of each kind as cells ask).
class RingDistanceBound {
 public:
  explicit RingDistanceBound(const KindLayout& goal) {
    for (auto& row : near_) row.fill(0xFF);
    for (int c = 0; c < kCells; ++c)
      for (int g = 0; g < kCells; ++g)
        if (goal[g] != 0 && goal[g] < PatternDatabase::kMaxKinds)
          near_[goal[g]][c] = std::min(near_[goal[g]][c], kCellDistances.d[c][g]);
  }

  // A search with this bound carries the layout itself.
  using State = KindLayout;
  State stateOf(const KindLayout& layout) const { return layout; }
  State after(State layout, int move) const {
    applyMove(layout, move);
    return layout;
  }

  // The bound, and nothing further to order moves by.
  std::pair<int, int> bounds(const KindLayout& layout) const { return {lowerBound(layout), 0}; }

  int lowerBound(const KindLayout& layout) const {
    int most = 0, sum = 0;
    for (int c = 0; c < kCells; ++c) {
      if (layout[c] == 0) continue;
      const int d = near_[layout[c]][c];
      most = std::max(most, d);
      sum += d;
    }
    return std::max(most, (sum + kRingSize - 1) / kRingSize);
  }

 private:
  std::array<std::array<std::uint8_t, kCells>, PatternDatabase::kMaxKinds> near_{};
};

}  // namespace board
