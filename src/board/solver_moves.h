// The fourteen moves a solver tries (seven rings, two directions): their numbers, which undo which,
// and where each takes every piece.
#pragma once

#include <array>
#include <cstdint>

#include "board/move.h"
#include "board/ring_rotation.h"
#include "board/rings.h"

namespace board {

// Moves are numbered 0..13: ring kRings[m / 2], anticlockwise when m is even.
constexpr Move moveAt(int m) { return {kRings[m / 2].centre, m % 2 == 1}; }
constexpr int moveIndex(const Move& move) {
  for (int r = 0; r < kInnerCount; ++r)
    if (kRings[r].centre == move.centre) return 2 * r + (move.clockwise ? 1 : 0);
  return -1;
}
constexpr int inverseMove(int m) { return m ^ 1; }

// Whether a search tries move m after `prev` (-1 at the start), made `run` times in a row: never
// the move that undoes the last, and no ring turned past half round. Three turns one way are three
// the other, so only clockwise may make a third; four are two the other way.
constexpr bool worthTrying(int m, int prev, int run) {
  if (prev < 0) return true;
  if (m == inverseMove(prev)) return false;
  return m != prev || run < (m % 2 == 0 ? 2 : 3);
}

// Where each move takes the piece of each cell, worked out with the rules' own turn.
struct MoveTables {
  std::array<std::array<std::uint8_t, kCells>, kMoveCount> dest{};
  std::array<Ring, kMoveCount> order{};  // movement order: slot k's piece goes to slot k + 1

  constexpr MoveTables() {
    for (int m = 0; m < kMoveCount; ++m) {
      const Move move = moveAt(m);
      std::array<int, kCells> identity{};
      for (int c = 0; c < kCells; ++c) identity[c] = c;
      const auto after = afterTurn(identity, kRings[m / 2].ring, move.clockwise);
      for (int cell = 0; cell < kCells; ++cell) dest[m][after[cell]] = static_cast<std::uint8_t>(cell);
      order[m] = movementOrder(kRings[m / 2].ring, move.clockwise);
    }
  }
};

inline constexpr MoveTables kMoveTables{};

// The layout after move m, in place.
inline void applyMove(KindLayout& layout, int m) {
  const Ring& o = kMoveTables.order[m];
  const std::uint8_t last = layout[o[kRingSize - 1]];
  for (int k = kRingSize - 1; k > 0; --k) layout[o[k]] = layout[o[k - 1]];
  layout[o[0]] = last;
}

}  // namespace board
