// The local clock's text form, instants arithmetic and the machine's offset.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

// `LocalTime::micros` counts microseconds from 1970 in UTC, so whole seconds are multiplied by
// this.
constexpr std::int64_t kSecond = 1'000'000;

// The texts sit on edges: a leap day, both sides of 1970, the first and last year, and offsets
// with odd minutes. The 9999 case is already in year 10000 in UTC, so the year limit must apply to
// the local wall clock.
TEST(LocalTimeText, RoundTripsWholeSecondTimes) {
  for (const char* text : {
           "2024-02-29T23:59:59+05:30",
           "2023-06-15T08:05:09-03:00",
           "1970-01-01T00:00:00+00:00",
           "1969-12-31T23:59:59+00:00",
           "0001-01-01T00:00:00+00:00",
           "9999-12-31T23:59:59-12:00",
           "2000-03-01T00:00:00+14:00",
           "2021-10-31T02:30:00-09:45",
       }) {
    const auto parsed = parseLocalTime(text);
    // Stops before the empty optional would be dereferenced below.
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(formatLocalTime(*parsed), text);
  }
}

TEST(LocalTimeText, ReadsTheInstantAndTheOffset) {
  struct Case {
    const char* text;
    // The instant is the wall clock minus the offset: 00:00 at -00:30 gives 0 + 1800 seconds.
    // Midnight at -05:00 and 10:30 at +05:30 are both 05:00 UTC, hence the same 946702800.
    std::int64_t utcSeconds;
    // The sign covers the minutes too. In "-00:30" the hour is zero, so a sign kept only on the
    // hour number would be lost and give +30.
    std::int32_t offsetMinutes;
  };
  for (const Case& c : {
           Case{"1970-01-01T01:00:00+01:00", 0, 60},
           Case{"1970-01-01T00:00:00-00:30", 1800, -30},
           Case{"2000-01-01T00:00:00-05:00", 946702800, -300},
           Case{"2000-01-01T10:30:00+05:30", 946702800, 330},
           Case{"1969-12-31T23:59:59+00:00", -1, 0},
       }) {
    const auto parsed = parseLocalTime(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->micros, c.utcSeconds * kSecond) << c.text;
    EXPECT_EQ(parsed->offsetMinutes, c.offsetMinutes) << c.text;
  }
}

// The fraction is dropped towards the past, not towards zero. One microsecond before 1970 must
// read 23:59:59 of the day before, while plain integer division would turn -1 into second 0.
TEST(LocalTimeText, WritesTheWallClockOfTheOffsetAndDropsTheFraction) {
  struct Case {
    LocalTime time;
    const char* text;
  };
  for (const Case& c : {
           Case{{946702800 * kSecond, -300}, "2000-01-01T00:00:00-05:00"},
           Case{{946702800 * kSecond, 330}, "2000-01-01T10:30:00+05:30"},
           Case{{kSecond + 999'999, 0}, "1970-01-01T00:00:01+00:00"},
           Case{{-1, 0}, "1969-12-31T23:59:59+00:00"},
           Case{{-kSecond / 2, 0}, "1969-12-31T23:59:59+00:00"},
       }) {
    EXPECT_EQ(formatLocalTime(c.time), c.text);
  }
  // A fraction of 0.75 seconds separates dropping from rounding: rounding would read back one
  // second later.
  const LocalTime fractional{1'700'000'000 * kSecond + 750'000, 120};
  const auto back = parseLocalTime(formatLocalTime(fractional));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->micros, 1'700'000'000 * kSecond);
}

TEST(LocalTimeText, EarliestIsYearOneAndOutOfRangeIsClampedToTheForm) {
  EXPECT_EQ(formatLocalTime(LocalTime::earliest()), "0001-01-01T00:00:00+00:00");
  EXPECT_EQ(parseLocalTime("0001-01-01T00:00:00+00:00"), LocalTime::earliest());
  EXPECT_EQ(formatLocalTime(LocalTime::earliest().plusSeconds(3600)), "0001-01-01T01:00:00+00:00");
  // Before year 1 or after 9999 the text still reads back.
  for (const LocalTime& t :
       {LocalTime{LocalTime::earliest().micros, -60}, LocalTime{INT64_MIN, 0}, LocalTime{INT64_MAX, 0}}) {
    // An offset of -60 on the earliest instant puts the wall clock an hour before year 1, and the
    // two 64-bit limits lie far outside four-digit years. Only readability is checked, not which
    // time the clamp picks.
    EXPECT_TRUE(parseLocalTime(formatLocalTime(t))) << formatLocalTime(t);
  }
}

TEST(LocalTimeText, RejectsAnythingMalformed) {
  // Besides wrong separators and lengths, the list holds dates that do not exist (1900 was no leap
  // year), a leap second, hour 24, and signs or letters in digit places, which a lenient number
  // reader might accept.
  for (const char* text : {
           "",
           "garbage",
           "2024-01-01T00:00:00",
           "2024-01-01T00:00:00Z",
           "2024-01-01 00:00:00+00:00",
           "2024-01-01T00:00:00.5+00:00",
           "2024-01-01T00:00:00+0000",
           "2024-01-01T00:00:00+00:00 ",
           " 2024-01-01T00:00:00+00:00",
           "2024/01/01T00:00:00+00:00",
           "0000-01-01T00:00:00+00:00",
           "2024-00-10T00:00:00+00:00",
           "2024-13-10T00:00:00+00:00",
           "2024-01-00T00:00:00+00:00",
           "2024-04-31T00:00:00+00:00",
           "2023-02-29T00:00:00+00:00",
           "1900-02-29T00:00:00+00:00",
           "2024-01-01T24:00:00+00:00",
           "2024-01-01T23:60:00+00:00",
           "2024-01-01T23:59:60+00:00",
           "2024-01-01T00:00:00+24:00",
           "2024-01-01T00:00:00+05:60",
           "2024-01-01T00:00:00*05:00",
           "2024-01-0aT00:00:00+00:00",
           "+024-01-01T00:00:00+00:00",
           "2024-01-01T-1:00:00+00:00",
       }) {
    EXPECT_FALSE(parseLocalTime(text)) << text;
  }
}

TEST(LocalTime, ArithmeticInSecondsWithFractions) {
  const LocalTime start{1'000 * kSecond, 60};
  EXPECT_EQ(start.plusSeconds(3600).micros, 4'600 * kSecond);
  EXPECT_EQ(start.plusSeconds(3600).offsetMinutes, 60);
  // A quarter of a second back from 1000 seconds is 999.75, so fractions survive in microseconds
  // and are not cut to whole seconds.
  EXPECT_EQ(start.plusSeconds(-0.25).micros, 1'000 * kSecond - 250'000);
  EXPECT_DOUBLE_EQ(start.plusSeconds(1200.5).secondsSince(start), 1200.5);
  // The result is negative when the argument is the later time.
  EXPECT_DOUBLE_EQ(start.secondsSince(start.plusSeconds(90)), -90.0);
  // From the earliest time to today is well over an hour (lives logic relies on it).
  EXPECT_GT((LocalTime{0, 0}.secondsSince(LocalTime::earliest())), 6.0e10);
  // The sum saturates at the lowest value. Converting -1e300 straight to a 64-bit integer is
  // undefined behaviour in C++, so the limit has to be applied before the conversion.
  EXPECT_EQ((LocalTime{INT64_MIN + 5, 0}.plusSeconds(-1e300).micros), INT64_MIN);
}

TEST(ManualClock, MovesOnlyWhenTold) {
  ManualClock clock(LocalTime{10 * kSecond, 0});
  EXPECT_EQ(clock.now().micros, 10 * kSecond);
  clock.advance(1.5);
  EXPECT_EQ(clock.now().micros, 11 * kSecond + 500'000);
  // `set` replaces the offset along with the instant, and may move the clock backwards.
  clock.set(LocalTime{0, -120});
  EXPECT_EQ(clock.now(), (LocalTime{0, -120}));
}

// TZ belongs to the whole process, so the fixture puts it back for the tests that run afterwards.
class SystemClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    hadTz_ = tz != nullptr;
    // Copied into a string, because the pointer from `getenv` may no longer be valid once `setenv`
    // changes the variable.
    if (hadTz_) savedTz_ = tz;
  }
  void TearDown() override {
    if (hadTz_) {
      setenv("TZ", savedTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // The C library keeps the zone it last read, so it has to be told to read the restored value.
    tzset();
  }

 private:
  // Kept apart from the text, since an unset TZ and an empty one mean different things.
  bool hadTz_ = false;
  std::string savedTz_;
};

TEST_F(SystemClockTest, CarriesTheMachineOffset) {
  struct Case {
    const char* tz;  // POSIX form: the sign is the reverse of the offset's
    std::int32_t offsetMinutes;
  };
  for (const Case& c : {Case{"UTC0", 0}, Case{"IST-05:30", 330}, Case{"NST+03:30", -210}}) {
    setenv("TZ", c.tz, 1);
    tzset();
    const LocalTime now = SystemClock().now();
    EXPECT_EQ(now.offsetMinutes, c.offsetMinutes) << c.tz;
    const auto back = parseLocalTime(formatLocalTime(now));
    ASSERT_TRUE(back) << formatLocalTime(now);
    EXPECT_EQ(back->offsetMinutes, c.offsetMinutes);
    // Compared in whole seconds because the text form drops the fraction.
    EXPECT_EQ(back->micros / kSecond, now.micros / kSecond);
  }
}

}  // namespace
}  // namespace platform
