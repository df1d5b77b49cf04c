// The ring around each of the seven inner cells, and which rings a cell lies in. What needs only the
// board's size, where each cell sits and the shape of a ring includes board/cells.h instead.
#pragma once

#include <array>

#include "board/cells.h"

namespace board {

struct RingEntry {
  int centre;
  Ring ring;
};

inline constexpr std::array<RingEntry, kInnerCount> kRings{{
    {4, {1, 0, 3, 8, 9, 5}},
    {5, {2, 1, 4, 9, 10, 6}},
    {8, {4, 3, 7, 12, 13, 9}},
    {9, {5, 4, 8, 13, 14, 10}},
    {10, {6, 5, 9, 14, 15, 11}},
    {13, {9, 8, 12, 16, 17, 14}},
    {14, {10, 9, 13, 17, 18, 15}},
}};

// The ring around an inner cell, or nullptr for an outer cell.
constexpr const Ring* ringOf(int centre) {
  for (const RingEntry& r : kRings)
    if (r.centre == centre) return &r.ring;
  return nullptr;
}

constexpr bool ringContains(const Ring& ring, int cell) {
  for (int c : ring)
    if (c == cell) return true;
  return false;
}

// The centres of the rings a cell lies in, in the order of kRings.
struct RingsOfCell {
  std::array<int, kInnerCount> centres{};
  int count = 0;
};

constexpr RingsOfCell ringsContaining(int cell) {
  RingsOfCell out;
  for (const RingEntry& r : kRings)
    if (ringContains(r.ring, cell)) out.centres[out.count++] = r.centre;
  return out;
}

namespace detail {
// The ring table agrees with the hexagon: each ring lists the six neighbours of its centre in
// anticlockwise order from the upper-right one.
constexpr bool ringsMatchHexagon() {
  constexpr std::array<HalfStep, kRingSize> around{{{1, -1}, {-1, -1}, {-2, 0}, {-1, 1}, {1, 1}, {2, 0}}};
  for (const RingEntry& r : kRings) {
    const HalfStep c = halfStepOf(r.centre);
    for (int k = 0; k < kRingSize; ++k) {
      const HalfStep p = halfStepOf(r.ring[k]);
      if (p.x - c.x != around[k].x || p.row - c.row != around[k].row) return false;
    }
  }
  return true;
}
}  // namespace detail

static_assert(detail::ringsMatchHexagon(), "kRings must list each centre's neighbours anticlockwise from upper-right");

}  // namespace board
