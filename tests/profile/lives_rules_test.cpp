// The lives arithmetic: intervals passed, the regain and stop tests, the countdown text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "profile/lives.h"

namespace profile::lives {
namespace {

// Checks the arithmetic behind the regain of lives on fixed spans, with no clock, engine or store.
// Spans are in microseconds and an interval is one hour: step turns elapsed time into whole
// intervals, a regain and a stop decision and the time remaining, which is the kind of span
// countdownText prints. Extreme values check that results are held at the ends of their range
// instead of wrapping.
constexpr std::int64_t kSecond = kMicrosPerSecond;

TEST(LivesCountdownText, ShowsMinutesAndSecondsOfTheRemainingSpan) {
  struct Case {
    std::int64_t remaining;
    // Null where only the prefix is checked: the smallest 64-bit value has no positive
    // counterpart, so its absolute value cannot be taken directly.
    const char* text;
  };
  for (const Case& c : {
           Case{0, "Next life in 0:00"},
           Case{2400 * kSecond, "Next life in 40:00"},
           Case{2400 * kSecond - 1, "Next life in 39:59"},  // parts of a second are dropped
           Case{3600 * kSecond - 1, "Next life in 59:59"},
           Case{3600 * kSecond, "Next life in 0:00"},  // the hour itself is not shown
           Case{9 * kSecond + kSecond / 2, "Next life in 0:09"},
           Case{-kSecond / 2, "Next life in 0:00"},                  // just overdue
           Case{-(1800 * kSecond + 700'000), "Next life in 30:00"},  // absolute value, truncated
           Case{-((3 * 3600 + 5 * 60 + 7) * kSecond + 900'000), "Next life in 5:07"},
           Case{(26 * 3600 + 61) * kSecond, "Next life in 1:01"},  // days and hours are not shown
           Case{std::numeric_limits<std::int64_t>::min(), nullptr},
       }) {
    const std::string text = countdownText(c.remaining);
    if (c.text) {
      EXPECT_EQ(text, c.text) << c.remaining;
    } else {
      EXPECT_EQ(text.rfind("Next life in ", 0), 0u) << "the extreme span still gives the label form";
    }
  }
}

TEST(LivesStep, CountsWholeIntervalsAndDecidesRegainAndStop) {
  struct Case {
    std::int64_t elapsed;
    std::int32_t livesLeft;
    double intervals;
    bool regain;
    bool stop;
  };
  // Regain needs at least one whole interval; stop needs livesLeft plus intervals to reach five,
  // so 2 + 1 runs on and 0 + 5 stops. Intervals round down, not towards zero: one microsecond
  // before the last-life time already counts as -1.
  for (const Case& c : {
           Case{0, 4, 0, false, false},
           Case{3600 * kSecond - 1, 4, 0, false, false},
           Case{3600 * kSecond, 4, 1, true, true},
           Case{5400 * kSecond, 2, 1, true, false},
           Case{36000 * kSecond, 0, 10, true, true},
           Case{18000 * kSecond, 0, 5, true, true},
           Case{14400 * kSecond, 0, 4, true, false},
           Case{-1, 3, -1, false, false},  // a clock just before the last-life time
           Case{-7200 * kSecond, 3, -2, false, false},
       }) {
    const Step s = step(c.elapsed, c.livesLeft);
    EXPECT_EQ(s.intervals, c.intervals) << c.elapsed;
    EXPECT_EQ(s.amountOfIntervalsPassed, static_cast<std::int32_t>(c.intervals)) << c.elapsed;
    EXPECT_EQ(s.regain, c.regain) << c.elapsed;
    EXPECT_EQ(s.stop, c.stop) << c.elapsed;
    EXPECT_EQ(s.remainingMicros, 3600 * kSecond - c.elapsed) << c.elapsed;
  }
}

TEST(LivesStep, ExtremeSpansNeitherWrapNorMisjudge) {
  // This span is about 2.56 billion hours, more than 32 bits hold, so the count stays at the
  // maximum; adding four lives to it must then be done without 32-bit overflow.
  const Step far = step(std::numeric_limits<std::int64_t>::max(), 4);
  EXPECT_EQ(far.amountOfIntervalsPassed, std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(far.regain);
  EXPECT_TRUE(far.stop) << "lives plus a held count must not wrap round to below the maximum";
  EXPECT_LT(far.remainingMicros, 0);

  const Step back = step(std::numeric_limits<std::int64_t>::min(), 4);
  EXPECT_EQ(back.amountOfIntervalsPassed, std::numeric_limits<std::int32_t>::min());
  EXPECT_FALSE(back.regain);
  EXPECT_FALSE(back.stop);
  // An hour minus the smallest value would overflow, so the remainder is held at the largest.
  EXPECT_EQ(back.remainingMicros, std::numeric_limits<std::int64_t>::max());

  EXPECT_EQ(elapsedMicros(std::numeric_limits<std::int64_t>::max(), -1), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(elapsedMicros(std::numeric_limits<std::int64_t>::min(), 1), std::numeric_limits<std::int64_t>::min());
}

TEST(LivesRegain, AddsOneUpToTheMaximum) {
  EXPECT_EQ(regained(0), 1);
  EXPECT_EQ(regained(4), 5);
  EXPECT_EQ(regained(5), 5);
  // A count above five is brought down to five, not left alone.
  EXPECT_EQ(regained(9), 5);
  EXPECT_EQ(regained(std::numeric_limits<std::int32_t>::max()), 5);
  EXPECT_EQ(regained(-3), 1) << "a negative count from a damaged record counts as none";
}

TEST(LivesLog, WritesTheWholeNumberOfIntervals) {
  EXPECT_EQ(intervalsLine(0), "0");
  EXPECT_EQ(intervalsLine(10), "10");
  EXPECT_EQ(intervalsLine(-2), "-2");
  // A large count must appear in plain digits; default stream formatting of a double would give
  // 1.773e+07.
  EXPECT_EQ(intervalsLine(17730000), "17730000");
}

}  // namespace
}  // namespace profile::lives
