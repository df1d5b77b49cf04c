// The points arithmetic of a level: the planet and level factors, a point's worth, a level's score.
#pragma once

#include <cstdint>
#include <limits>

namespace board {

// A planet or level index as a factor: the index itself, or 1 for index 0.
inline std::int32_t factorOf(std::int32_t index) { return index == 0 ? 1 : index; }

// 32-bit signed arithmetic that holds at the ends of the range instead of overflowing: indexes come
// from the store, so nothing here may trust them to stay small.
inline std::int32_t clampTo32(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}
inline std::int32_t add32(std::int32_t a, std::int32_t b) { return clampTo32(static_cast<std::int64_t>(a) + b); }
inline std::int32_t product32(std::int32_t a, std::int32_t b, std::int32_t c) {
  // |a * b| < 2^62 fits; clamp before the third factor.
  return clampTo32(static_cast<std::int64_t>(clampTo32(static_cast<std::int64_t>(a) * b)) * c);
}

// What an arriving point adds to the level's points: its own worth plus P x V x the moves left
// over in every pattern solved so far (so earlier patterns count again with each point).
inline std::int32_t pointGain(std::int32_t worth, std::int32_t planet, std::int32_t levelIndex,
                              std::int32_t leftMovesCount) {
  return add32(worth, product32(factorOf(planet), factorOf(levelIndex), leftMovesCount));
}

// The score a won level is rated with (kept when it beats the level's best): P x L x moves left.
inline std::int32_t levelScore(std::int32_t planet, std::int32_t levelIndex, std::int32_t leftMovesCount) {
  return product32(factorOf(planet), factorOf(levelIndex), leftMovesCount);
}

}  // namespace board
