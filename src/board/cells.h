// The board's size: 19 cells in 5 rows, 7 of them inner cells with a ring of six around each,
// and which cells those are. The rings themselves, and where each cell sits, are in board/rings.h.
#pragma once

#include <array>

namespace board {

inline constexpr int kCells = 19;
inline constexpr int kRows = 5;
inline constexpr int kRingSize = 6;
inline constexpr int kInnerCount = 7;

// The six cells around an inner cell: upper-right, upper-left, left, lower-left, lower-right,
// right; that is anticlockwise on screen, starting at the upper-right neighbour.
using Ring = std::array<int, kRingSize>;

constexpr bool isCell(int cell) { return cell >= 0 && cell < kCells; }

inline constexpr std::array<int, kInnerCount> kInnerCells{4, 5, 8, 9, 10, 13, 14};

constexpr bool isInner(int cell) {
  for (int c : kInnerCells)
    if (c == cell) return true;
  return false;
}

}  // namespace board
