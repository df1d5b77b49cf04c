// The board's size: 19 cells in rows of 3, 4, 5, 4, 3, where each cell sits, and the 7 inner cells
// with a ring of six around each. The rings themselves are in board/rings.h.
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

inline constexpr std::array<int, kRows> kRowStart{0, 3, 7, 12, 16};
inline constexpr std::array<int, kRows> kRowLength{3, 4, 5, 4, 3};

// Row 0 is the top row; cells outside the board give -1.
constexpr int rowOf(int cell) {
  if (!isCell(cell)) return -1;
  int row = kRows - 1;
  while (cell < kRowStart[row]) --row;
  return row;
}

constexpr int columnOf(int cell) { return isCell(cell) ? cell - kRowStart[rowOf(cell)] : -1; }

// Where a cell sits, in half-cell steps across (0 is the middle column) and in rows down from
// the middle row. Each row is centred under the one above, offset by half a cell.
struct HalfStep {
  int x;
  int row;
};

constexpr HalfStep halfStepOf(int cell) {
  const int row = rowOf(cell);
  return {2 * columnOf(cell) - (kRowLength[row] - 1), row - 2};
}

}  // namespace board
