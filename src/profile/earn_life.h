// EarnLife: while fewer than five lives remain, one comes back per hour, with a countdown label.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"
#include "profile/user.h"

namespace profile {

// Every second it steps on the record and "lastLifeUsed" as they are stored at that moment (a
// missing or unreadable time counts as the earliest), so that a life spent or regained elsewhere
// (another scene, another copy of the game) is followed: at most one life a step, each stored at
// once with "lastLifeUsed" moved on by an hour, worked out again inside the store's write lock.
// With five lives stored it does nothing and its label is put away. A record that cannot be read
// is left untouched: the countdown then does nothing and its label stays empty.
class EarnLife : public engine::Cloneable<EarnLife> {
 public:
  std::int32_t MAX_LIVES = 5;
  static constexpr std::chrono::seconds newLifeInterval{3600};
  User user;
  platform::LocalTime oldDate;
  platform::LocalTime currentDate;
  std::int32_t livesLeft = 0;  // the stored lives at the latest step
  std::int32_t amountOfIntervalsPassed = 0;
  engine::GameObject* timeRemaind = nullptr;

  void onCreate() override;
  // One step of the countdown (run every second by the sequence).
  void UpdateDate();

 private:
  engine::Sequence UpdateDateEverySecond();
  // The stored last-life time; one more than an hour ahead of the clock is written back as now.
  platform::LocalTime storedLastLifeUsed(const platform::KeyValueStore& store, platform::LocalTime now);
  // Stores one regained life if one is due on the stored record and time; false when the store
  // refused the write.
  bool regainOne(platform::LocalTime now);

  std::string aheadNoted_;  // the ahead-of-clock time already logged, so it is logged once
};

}  // namespace profile
