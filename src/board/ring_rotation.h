// Turning a ring one step: the order in which its pieces travel, and the layout afterwards.
#pragma once

#include "board/cells.h"

namespace board {

// The ring's cells in movement order: the piece of slot k travels to slot k + 1 and the piece of
// slot 5 to slot 0. The ring table lists rings anticlockwise, so clockwise reverses it.
constexpr Ring movementOrder(const Ring& ring, bool clockwise) {
  if (!clockwise) return ring;
  Ring out{};
  for (int k = 0; k < kRingSize; ++k) out[k] = ring[kRingSize - 1 - k];
  return out;
}

// A layout of 19 cells after one movement in the given order (a vector or an array of anything);
// the centre and every cell off the ring keep what they hold.
template <typename Layout>
constexpr Layout afterMovement(Layout layout, const Ring& order) {
  const auto last = layout[order[kRingSize - 1]];
  for (int k = kRingSize - 1; k > 0; --k) layout[order[k]] = layout[order[k - 1]];
  layout[order[0]] = last;
  return layout;
}

template <typename Layout>
constexpr Layout afterTurn(const Layout& layout, const Ring& ring, bool clockwise) {
  return afterMovement(layout, movementOrder(ring, clockwise));
}

}  // namespace board
