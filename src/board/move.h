// A move (one ring turned one step) and the layout of piece kinds a solver works on; what only
// passes moves and layouts around includes this, the move tables are in board/solver_moves.h.
#pragma once

#include <array>
#include <cstdint>

#include "board/cells.h"

namespace board {

inline constexpr int kMoveCount = 2 * kInnerCount;

// One ring turned one step. Changing the direction arrows is free, so it is not a move.
struct Move {
  int centre = 0;  // the inner cell whose ring turns
  bool clockwise = false;
  bool operator==(const Move&) const = default;
};

// The layout a solver works on: a small kind number per cell. Kind 0 is "any piece": the fillers
// and every kind no target cell asks for, which are all interchangeable.
using KindLayout = std::array<std::uint8_t, kCells>;

}  // namespace board
