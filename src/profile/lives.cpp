// The lives arithmetic of the countdown, free of the engine and the clock.
#include "profile/lives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace profile::lives {
namespace {

// Overflow needs operands of opposite sign, so the sign of b alone tells which end was passed: the
// maximum minus -1 stays at the maximum, the minimum minus 1 at the minimum.
std::int64_t saturatingSub(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_sub_overflow(a, b, &out)) {
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  return out;
}

std::int32_t toInt32(double n) {
  // A double holds both 32-bit limits exactly, so the comparisons below are exact.
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  // NaN fails both range tests and would reach the cast, which is undefined for a value that does
  // not fit.
  if (std::isnan(n)) return 0;
  if (n <= lo) return std::numeric_limits<std::int32_t>::min();
  if (n >= hi) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(n);
}

}  // namespace

std::int64_t elapsedMicros(std::int64_t laterMicros, std::int64_t earlierMicros) {
  return saturatingSub(laterMicros, earlierMicros);
}

// With 7,500 s elapsed, 3 lives and the defaults, floor(2.08) gives 2 intervals, so regain is
// true, stop is true (3 + 2 >= 5) and the remainder is -3,900 s.
Step step(std::int64_t elapsed, std::int32_t livesLeft, std::int64_t intervalSeconds, std::int32_t maxLives) {
  Step s;
  s.elapsedMicros = elapsed;
  s.remainingMicros = saturatingSub(intervalSeconds * kMicrosPerSecond, elapsed);
  const double elapsedSeconds = static_cast<double>(elapsed) / static_cast<double>(kMicrosPerSecond);
  // floor, unlike truncation, takes a last-life time in the future below zero: -1 s gives -1
  // interval, so nothing is regained.
  s.intervals = std::floor(elapsedSeconds / static_cast<double>(intervalSeconds));
  s.amountOfIntervalsPassed = toInt32(s.intervals);
  s.regain = s.amountOfIntervalsPassed >= 1;
  // In 64 bits, so that a huge count of overdue intervals cannot wrap round.
  s.stop = std::int64_t{livesLeft} + s.amountOfIntervalsPassed >= maxLives;
  return s;
}

std::int32_t regained(std::int32_t lifes, std::int32_t maxLives) {
  // Clamping first keeps the + 1 from overflowing and lifts a negative count to none: -3 becomes
  // 0, then 1. The outer clamp turns 6 back into 5.
  return clampLives(clampLives(lifes, maxLives) + 1, maxLives);
}

std::int32_t clampLives(std::int32_t lifes, std::int32_t maxLives) { return std::clamp(lifes, 0, maxLives); }

std::string countdownText(std::int64_t remainingMicros) {
  // The absolute value, taken without overflow at the 64-bit minimum.
  const std::uint64_t magnitude = remainingMicros < 0 ? 0 - static_cast<std::uint64_t>(remainingMicros)
                                                      : static_cast<std::uint64_t>(remainingMicros);
  const std::uint64_t wholeSeconds = magnitude / static_cast<std::uint64_t>(kMicrosPerSecond);
  // The second remainder drops whole hours: 3,725 s is 62 minutes, shown as 2:05, and exactly
  // 3,600 s shows 0:00.
  const unsigned minutes = static_cast<unsigned>(wholeSeconds / 60 % 60);
  const unsigned seconds = static_cast<unsigned>(wholeSeconds % 60);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Next life in %u:%02u", minutes, seconds);
  return buffer;
}

std::string intervalsLine(double intervals) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.0f", intervals);
  return buffer;
}

}  // namespace profile::lives
