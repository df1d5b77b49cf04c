// The stars of a won level, from the share of moves left over, in 32-bit floating point.
#pragma once

#include <cstdint>

namespace board {

// Above this share of moves left over a level earns three stars.
inline constexpr float kThreeStarShare = 0.6f;
// Above this share (and up to kThreeStarShare) it earns two; one otherwise.
inline constexpr float kTwoStarShare = 0.2f;

// The share r = leftMovesCount / totMoves, both as 32-bit floats before the division, as the end
// panel and the stored level both rate it: 3 stars when r > 0.6, 2 when 0.2 < r <= 0.6, else 1.
// A share that is not a number (0 / 0) gives 1; x / 0 with x > 0 is infinite and gives 3.
// The thresholds are float constants on purpose: 3 / 5 in float equals 0.6f and so gives 2 stars,
// where a comparison in double would give 3.
inline int starsFor(std::int32_t leftMovesCount, std::int32_t totMoves) {
  const float left = static_cast<float>(leftMovesCount);
  const float total = static_cast<float>(totMoves);
  if (total == 0.0f) return left > 0.0f ? 3 : 1;  // +inf, or NaN / -inf
  const float r = left / total;
  if (r > kThreeStarShare) return 3;
  if (r > kTwoStarShare) return 2;
  return 1;
}

}  // namespace board
