// The ring table and the ring permutation: which rings hold a cell, movement order, restoring turns.
#include "board/rings.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <set>

#include "board/ring_rotation.h"

namespace {

using board::kCells;
using Layout = std::array<int, kCells>;

// Each cell starts with its own number, so after a turn the value in a cell names where its piece
// came from: left[4] == 5 reads as "the piece of cell 5 is now in cell 4".
Layout identity() {
  Layout l{};
  std::iota(l.begin(), l.end(), 0);
  return l;
}

TEST(RingTable, CellNineLiesInSixRingsAndIsItselfACentre) {
  const auto rings = board::ringsContaining(9);
  EXPECT_EQ(rings.count, 6);
  // Only the first count entries of centres are read, and they go through a set, so the order in
  // which the rings are listed is left open.
  EXPECT_EQ((std::set<int>(rings.centres.begin(), rings.centres.begin() + rings.count)),
            (std::set<int>{4, 5, 8, 10, 13, 14}));
  EXPECT_TRUE(board::isInner(9));
}

TEST(RingTable, CornerCellsLieInExactlyOneRing) {
  const std::array<std::pair<int, int>, 6> cornerAndRing{{{0, 4}, {2, 5}, {7, 8}, {11, 10}, {16, 13}, {18, 14}}};
  for (auto [cell, centre] : cornerAndRing) {
    const auto rings = board::ringsContaining(cell);
    // The assertion comes before centres[0] is read, because with a count of 0 that entry would
    // name no ring.
    ASSERT_EQ(rings.count, 1) << "cell " << cell;
    EXPECT_EQ(rings.centres[0], centre) << "cell " << cell;
  }
}

TEST(RingTable, OnlyTheSevenInnerCellsHaveRingsAndNoCentreIsInItsOwnRing) {
  int inner = 0;
  for (int cell = 0; cell < kCells; ++cell) {
    const board::Ring* ring = board::ringOf(cell);
    EXPECT_EQ(ring != nullptr, board::isInner(cell)) << "cell " << cell;
    // ringOf gives null for the twelve outer cells. The expectation above reports a mismatch but
    // does not stop the test, so the pointer still has to be tested before it is dereferenced.
    if (!ring) continue;
    ++inner;
    EXPECT_FALSE(board::ringContains(*ring, cell));
    // A ring that listed a cell twice would shrink the set below six.
    EXPECT_EQ(std::set<int>(ring->begin(), ring->end()).size(), 6u);
  }
  EXPECT_EQ(inner, 7);
}

TEST(RingTable, RowsHoldThreeFourFiveFourThree) {
  std::array<int, board::kRows> perRow{};
  // The row is used directly as an index, so rowOf has to give 0 to 4 for every cell on the board.
  for (int cell = 0; cell < kCells; ++cell) ++perRow[board::rowOf(cell)];
  EXPECT_EQ(perRow, (std::array<int, board::kRows>{3, 4, 5, 4, 3}));
  EXPECT_EQ(board::rowOf(-1), -1);
  // Cells run from 0 to 18, so -1 and 19 are the nearest numbers off the board at either end.
  EXPECT_EQ(board::rowOf(19), -1);
}

// Where the piece of each ring cell lands after one turn, for every ring and both directions.
struct TurnCase {
  int centre;
  // The pairs form one closed cycle: each "to" is the next "from". Ring 4 goes 1, 0, 3, 8, 9, 5
  // and back to 1.
  std::array<std::pair<int, int>, 6> anticlockwise;  // from -> to
};

TEST(RingRotation, EveryRingMovesEachPieceOneCellAnticlockwiseOrClockwise) {
  const std::array<TurnCase, 7> cases{{
      {4, {{{1, 0}, {0, 3}, {3, 8}, {8, 9}, {9, 5}, {5, 1}}}},
      {5, {{{2, 1}, {1, 4}, {4, 9}, {9, 10}, {10, 6}, {6, 2}}}},
      {8, {{{4, 3}, {3, 7}, {7, 12}, {12, 13}, {13, 9}, {9, 4}}}},
      {9, {{{5, 4}, {4, 8}, {8, 13}, {13, 14}, {14, 10}, {10, 5}}}},
      {10, {{{6, 5}, {5, 9}, {9, 14}, {14, 15}, {15, 11}, {11, 6}}}},
      {13, {{{9, 8}, {8, 12}, {12, 16}, {16, 17}, {17, 14}, {14, 9}}}},
      {14, {{{10, 9}, {9, 13}, {13, 17}, {17, 18}, {18, 15}, {15, 10}}}},
  }};
  for (const TurnCase& c : cases) {
    const board::Ring& ring = *board::ringOf(c.centre);
    // Both turns start from a fresh identity layout, so the clockwise one is checked by itself and
    // not as an undoing of the other.
    const Layout left = board::afterTurn(identity(), ring, false);
    const Layout right = board::afterTurn(identity(), ring, true);
    for (auto [from, to] : c.anticlockwise) {
      // For the pair {1, 0} of ring 4, the anticlockwise turn leaves 1 in cell 0. The clockwise
      // turn runs the same pair backwards and leaves 0 in cell 1.
      EXPECT_EQ(left[to], from) << "ring " << c.centre << " anticlockwise " << from << "->" << to;
      EXPECT_EQ(right[from], to) << "ring " << c.centre << " clockwise " << to << "->" << from;
    }
    // Thirteen cells lie outside a ring, its own centre among them, and a turn must leave them all
    // as they were.
    for (int cell = 0; cell < kCells; ++cell) {
      if (board::ringContains(ring, cell)) continue;
      EXPECT_EQ(left[cell], cell) << "ring " << c.centre << " moved cell " << cell;
      EXPECT_EQ(right[cell], cell) << "ring " << c.centre << " moved cell " << cell;
    }
  }
}

TEST(RingRotation, ClockwiseMovementOrderIsTheRingReversed) {
  // The starting entry matters as well as the direction, since the whole sequence is compared. In
  // movement order each piece goes to the cell of the next entry, and the last one to the first.
  EXPECT_EQ(board::movementOrder(*board::ringOf(4), true), (board::Ring{5, 9, 8, 3, 0, 1}));
  EXPECT_EQ(board::movementOrder(*board::ringOf(4), false), (board::Ring{1, 0, 3, 8, 9, 5}));
}

TEST(RingRotation, SixTurnsOrATurnAndItsOppositeRestoreTheLayout) {
  for (const auto& entry : board::kRings) {
    for (bool clockwise : {false, true}) {
      Layout l = identity();
      for (int i = 0; i < 6; ++i) {
        l = board::afterTurn(l, entry.ring, clockwise);
        // Being back after six turns is not enough: two separate loops of three cells would be
        // back after three. The first five layouts must therefore all differ from the start.
        if (i < 5) {
          EXPECT_NE(l, identity()) << "ring " << entry.centre << " back after " << i + 1;
        }
      }
      EXPECT_EQ(l, identity()) << "ring " << entry.centre;
      EXPECT_EQ(board::afterTurn(board::afterTurn(identity(), entry.ring, clockwise), entry.ring, !clockwise),
                identity());
    }
  }
}

}  // namespace
