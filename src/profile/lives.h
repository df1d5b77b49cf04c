// The lives arithmetic of the countdown: intervals passed, the regain and stop tests, the label.
#pragma once

#include <cstdint>
#include <string>

namespace profile::lives {

inline constexpr std::int32_t kMaxLives = 5;
inline constexpr std::int64_t kMicrosPerSecond = 1'000'000;
// One life comes back per hour.
inline constexpr std::int64_t kNewLifeIntervalSeconds = 3600;

// What one countdown step decides, from the signed time since the last-life time.
struct Step {
  std::int64_t elapsedMicros = 0;            // clock reading minus the last-life time
  std::int64_t remainingMicros = 0;          // the interval minus elapsed; negative once overdue
  double intervals = 0;                      // floor(elapsed / interval) in double precision, for the log
  std::int32_t amountOfIntervalsPassed = 0;  // `intervals` held within 32 bits
  bool regain = false;                       // at least one whole interval has passed: one life comes back
  bool stop = false;                         // lives at creation plus the intervals reach the maximum
};

// later - earlier, held at the ends of the 64-bit range instead of wrapping round.
std::int64_t elapsedMicros(std::int64_t laterMicros, std::int64_t earlierMicros);

// One step for `livesLeft` (the lives when the countdown was created). Spans beyond the 64-bit
// microsecond range are held at its ends.
Step step(std::int64_t elapsed, std::int32_t livesLeft, std::int64_t intervalSeconds = kNewLifeIntervalSeconds,
          std::int32_t maxLives = kMaxLives);

// The record's lives after one is regained: one more, never above the maximum (a negative count
// from a damaged record counts as none).
std::int32_t regained(std::int32_t lifes, std::int32_t maxLives = kMaxLives);

// Lives as they are shown, spent and stored: a count from a damaged record held within 0..max.
std::int32_t clampLives(std::int32_t lifes, std::int32_t maxLives = kMaxLives);

// "Next life in M:SS": minutes 0..59 without a leading zero, seconds as two digits. Parts of a
// second are dropped, hours and days are not shown, a negative span shows its absolute value.
std::string countdownText(std::int64_t remainingMicros);

// The log line of a step: the whole number of intervals.
std::string intervalsLine(double intervals);

}  // namespace profile::lives
