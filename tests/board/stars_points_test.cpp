// The stars rule and the points arithmetic, as tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "board/points.h"
#include "board/stars.h"

namespace {

struct StarsCase {
  std::int32_t left, total;
  int stars;
};

TEST(Stars, ShareOfMovesLeftOverInFloat) {
  const StarsCase cases[] = {
      {0, 5, 1},                // nothing left
      {1, 5, 1},                // 0.2 exactly is not above 0.2
      {2, 5, 2},                // 0.4
      {3, 5, 2},                // 0.6 exactly in float is not above 0.6 (it would be in double)
      {4, 5, 3},                // 0.8
      {5, 5, 3},                // 1
      {0, 0, 1},                // not a number
      {3, 0, 3},                // infinite
      {7, 5, 3},                // extra moves from a video can push the share above 1
      {6, 30, 1},               // 0.2 again, from other counts
      {18, 30, 2},              // 0.6 again
      {19, 30, 3}, {-1, 0, 1},  // minus infinity
  };
  for (const auto& c : cases) EXPECT_EQ(board::starsFor(c.left, c.total), c.stars) << c.left << "/" << c.total;
}

TEST(Points, FactorIsTheIndexOrOneForZero) {
  EXPECT_EQ(board::factorOf(0), 1);
  EXPECT_EQ(board::factorOf(1), 1);
  EXPECT_EQ(board::factorOf(2), 2);
  EXPECT_EQ(board::factorOf(9), 9);
}

struct GainCase {
  std::int32_t worth, planet, levelIndex, left, gain;
};

TEST(Points, GainOfAnArrivingPoint) {
  const GainCase cases[] = {
      {1, 0, 0, 3, 4},   // P = V = 1, first pattern solved with 3 left
      {1, 0, 0, 5, 6},   // then 3 + 2 left in total: 4 + 6 = 10
      {1, 0, 1, 5, 6},   // levels 0 and 1 weigh the same
      {1, 2, 3, 4, 25},  // planet 2, level 3: 1 + 6 x 4
      {1, 0, 0, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(board::pointGain(c.worth, c.planet, c.levelIndex, c.left), c.gain)
        << c.worth << " " << c.planet << " " << c.levelIndex << " " << c.left;
}

TEST(Points, TheExampleLevelGoesToFourThenTen) {
  std::int32_t point = 0, left = 0;
  left += 3;
  point += board::pointGain(1, 0, 0, left);
  EXPECT_EQ(point, 4);
  left += 2;
  point += board::pointGain(1, 0, 0, left);
  EXPECT_EQ(point, 10);
}

TEST(Points, LevelScore) {
  EXPECT_EQ(board::levelScore(0, 0, 7), 7);
  EXPECT_EQ(board::levelScore(0, 1, 7), 7);
  EXPECT_EQ(board::levelScore(2, 3, 7), 42);
}

TEST(Points, HugeFactorsFromTheStoreHoldAtTheEndOfTheRange) {
  constexpr auto max = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(board::levelScore(100000, 100000, 100000), max);
  EXPECT_EQ(board::pointGain(1, max, max, 2), max);
  EXPECT_EQ(board::add32(max, 1), max);
}

}  // namespace
