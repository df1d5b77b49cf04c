// EarnLife: while fewer than five lives remain, one comes back per hour, with a countdown label.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "profile/user.h"

namespace profile {

// Loads its own copy of the record when created and counts from "lastLifeUsed" (a missing or
// unreadable text counts as the earliest time). Every second it steps: at most one life a step,
// each stored at once with "lastLifeUsed" moved on by an hour. A record that cannot be read is
// left untouched: the countdown then does nothing and its label stays empty.
class EarnLife : public engine::Cloneable<EarnLife> {
 public:
  std::int32_t MAX_LIVES = 5;
  static constexpr std::chrono::seconds newLifeInterval{3600};
  User user;
  platform::LocalTime oldDate;
  platform::LocalTime currentDate;
  std::int32_t livesLeft = 0;
  std::int32_t amountOfIntervalsPassed = 0;
  engine::GameObject* timeRemaind = nullptr;

  void onCreate() override;
  // One step of the countdown (run every second by the sequence).
  void UpdateDate();

 private:
  engine::Sequence UpdateDateEverySecond();
};

}  // namespace profile
