// Local instants, their stored text form "YYYY-MM-DDTHH:MM:SS+HH:MM", and the machine's clock.
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace platform {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// Converts between instants, local wall time and the stored text. An instant is held as UTC
// microseconds plus an offset in minutes: formatLocalTime() adds the offset to get the wall clock,
// and parseLocalTime() subtracts it again. Both count in days since 1970 and seconds of the day,
// using the chrono calendar for the dates. Arithmetic on instants saturates at the ends of the
// 64-bit range instead of wrapping.
constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
// Offsets are written as two hour digits, so anything beyond 23:59 cannot be written back.
constexpr std::int32_t kMaxOffsetMinutes = 23 * 60 + 59;

// Rounds towards minus infinity, where C++ division rounds towards zero. One second before 1970
// must fall on day -1, and -1 / 86400 alone would give day 0.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t daysSinceEpoch(year_month_day ymd) { return sys_days{ymd}.time_since_epoch().count(); }

// The range the four-digit year of the text form can hold, as wall-clock seconds since 1970.
const std::int64_t kFirstWallSecond = daysSinceEpoch(year{1} / 1 / 1) * kSecondsPerDay;
const std::int64_t kLastWallSecond = daysSinceEpoch(year{9999} / 12 / 31) * kSecondsPerDay + kSecondsPerDay - 1;

// Reads `count` ASCII digits at `pos`; no locale, no sign, no blanks.
bool readDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

}  // namespace

LocalTime LocalTime::earliest() { return LocalTime{kFirstWallSecond * kMicrosPerSecond, 0}; }

// Rounds to the nearest microsecond and keeps the offset as it is, even if the local offset
// differs at the new instant. An infinite or NaN span leaves the time unchanged.
LocalTime LocalTime::plusSeconds(double seconds) const {
  LocalTime out = *this;
  if (!std::isfinite(seconds)) return out;
  const double delta = std::round(seconds * static_cast<double>(kMicrosPerSecond));
  constexpr double kLimit = 9.0e18;  // inside the int64 range, far beyond any real date
  // Converting a double outside the int64 range is undefined, so the clamp has to come before the
  // cast.
  const auto step = static_cast<std::int64_t>(std::clamp(delta, -kLimit, kLimit));
  // On overflow the result sticks at the end of the range the step was heading for.
  if (__builtin_add_overflow(micros, step, &out.micros)) {
    out.micros = step > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  return out;
}

double LocalTime::secondsSince(const LocalTime& other) const {
  std::int64_t diff = 0;
  // When the exact difference does not fit, it is taken in doubles, giving up precision but not
  // sign or size.
  if (__builtin_sub_overflow(micros, other.micros, &diff)) {
    return (static_cast<double>(micros) - static_cast<double>(other.micros)) / static_cast<double>(kMicrosPerSecond);
  }
  return static_cast<double>(diff) / static_cast<double>(kMicrosPerSecond);
}

std::string formatLocalTime(const LocalTime& t) {
  // Clamped before use, so the wall time and the printed offset agree with each other.
  const std::int32_t offset = std::clamp(t.offsetMinutes, -kMaxOffsetMinutes, kMaxOffsetMinutes);
  // Whole seconds first (the fraction is dropped towards the past), then the wall clock.
  std::int64_t wall = floorDiv(t.micros, kMicrosPerSecond) + std::int64_t{offset} * 60;
  // An instant outside years 1..9999 is written as the nearest one the form can hold.
  wall = std::clamp(wall, kFirstWallSecond, kLastWallSecond);

  // For micros = -1 and offset 0, wall is -1, the day is -1 and the second of the day is 86399,
  // which prints as 1969-12-31T23:59:59+00:00.
  const std::int64_t days = floorDiv(wall, kSecondsPerDay);
  const std::int64_t secondOfDay = wall - days * kSecondsPerDay;
  const year_month_day ymd{sys_days{std::chrono::days{days}}};
  // The sign is printed on its own: an offset of -90 becomes '-', 90 / 60 = 1 and 90 % 60 = 30, so
  // "-01:30".
  const int offsetAbs = offset < 0 ? -offset : offset;

  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                static_cast<int>(secondOfDay % 60), offset < 0 ? '-' : '+', offsetAbs / 60, offsetAbs % 60);
  return buffer;
}

std::optional<LocalTime> parseLocalTime(std::string_view text) {
  // 0123456789012345678901234
  // YYYY-MM-DDTHH:MM:SS+HH:MM
  if (text.size() != 25) return std::nullopt;
  // The length check above keeps these fixed positions, and those read below, inside the text.
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[22] != ':') {
    return std::nullopt;
  }
  if (text[19] != '+' && text[19] != '-') return std::nullopt;

  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, oh = 0, om = 0;
  if (!readDigits(text, 0, 4, y) || !readDigits(text, 5, 2, mo) || !readDigits(text, 8, 2, d) ||
      !readDigits(text, 11, 2, h) || !readDigits(text, 14, 2, mi) || !readDigits(text, 17, 2, s) ||
      !readDigits(text, 20, 2, oh) || !readDigits(text, 23, 2, om)) {
    return std::nullopt;
  }
  if (y < 1 || h > 23 || mi > 59 || s > 59 || oh > 23 || om > 59) return std::nullopt;
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Catches months and days that do not exist, such as month 13 or 30 February; the year and the
  // times were checked above.
  if (!ymd.ok()) return std::nullopt;

  // The sign applies to hours and minutes together, so "-01:30" is -90 and not -30.
  const std::int32_t offset = (text[19] == '-' ? -1 : 1) * (oh * 60 + om);
  const std::int64_t wall = daysSinceEpoch(ymd) * kSecondsPerDay + h * 3600 + mi * 60 + s;
  // "1970-01-01T01:00:00+01:00" has wall = 3600 and offset = 60, so micros is 0.
  return LocalTime{(wall - std::int64_t{offset} * 60) * kMicrosPerSecond, offset};
}

LocalTime SystemClock::now() const {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
  const std::time_t seconds = static_cast<std::time_t>(floorDiv(micros, kMicrosPerSecond));
  std::tm local{};
  std::int32_t offsetMinutes = 0;
  // If the conversion fails, the offset stays 0 and the time counts as UTC.
  if (localtime_r(&seconds, &local) != nullptr) {
    // tm_gmtoff is in seconds east of UTC; a part of a minute is dropped.
    offsetMinutes = static_cast<std::int32_t>(local.tm_gmtoff / 60);
  }
  return LocalTime{micros, offsetMinutes};
}

}  // namespace platform
