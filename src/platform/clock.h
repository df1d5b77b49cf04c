// The local clock: an instant with its UTC offset, injectable, and the text form the game stores.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Microseconds since 1970-01-01T00:00:00Z, with the local UTC offset in minutes at that instant.
struct LocalTime {
  std::int64_t micros = 0;
  std::int32_t offsetMinutes = 0;

  // 0001-01-01T00:00:00 UTC: what an unreadable stored time counts as.
  static LocalTime earliest();
  LocalTime plusSeconds(double seconds) const;
  // Signed span this - other, in seconds (with fractions).
  double secondsSince(const LocalTime& other) const;
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// Text form: "YYYY-MM-DDTHH:MM:SS+HH:MM", local wall time to whole seconds (the fraction is
// dropped) and its offset. Independent of the machine's locale.
std::string formatLocalTime(const LocalTime& t);
std::optional<LocalTime> parseLocalTime(std::string_view text);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() const = 0;
};

// The real clock with the machine's local offset.
class SystemClock final : public Clock {
 public:
  LocalTime now() const override;
};

// A clock moved by hand (tests) or by simulated frames (headless runs).
class ManualClock final : public Clock {
 public:
  explicit ManualClock(LocalTime start) : now_(start) {}
  LocalTime now() const override { return now_; }
  void advance(double seconds) { now_ = now_.plusSeconds(seconds); }
  void set(LocalTime t) { now_ = t; }

 private:
  LocalTime now_;
};

}  // namespace platform
