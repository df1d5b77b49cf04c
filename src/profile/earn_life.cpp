// EarnLife: the hourly regain of lives from "lastLifeUsed", one life a step, and its countdown.
#include "profile/earn_life.h"

#include "platform/engine/engine.h"
#include "profile/keys.h"
#include "profile/lives.h"
#include "profile/record_store.h"

namespace profile {

void EarnLife::onCreate() {
  engine::Engine& e = engine();
  LoadedUser loaded = loadUser(e.store());
  if (!loaded.ok()) {
    // Without a record there is nothing to count for, and an unreadable one must not be
    // overwritten: stay stopped, with the label left as it is.
    e.log().write(loaded.state == RecordState::Absent ? "EarnLife: no player record"
                                                      : "EarnLife: player record unreadable: " + loaded.error);
    livesLeft = MAX_LIVES;
    return;
  }
  user = std::move(loaded.user);
  livesLeft = user.lifes;

  const std::string stored = e.store().get(keys::kLastLifeUsed);
  oldDate = platform::parseLocalTime(stored).value_or(platform::LocalTime::earliest());

  start(UpdateDateEverySecond());
}

engine::Sequence EarnLife::UpdateDateEverySecond() {
  // Stopping is final (livesLeft is only ever raised), so the sequence ends once stopped
  // instead of waking every second to do nothing.
  while (livesLeft < MAX_LIVES) {
    UpdateDate();
    co_await engine::wait(1.0);
  }
}

void EarnLife::UpdateDate() {
  if (livesLeft >= MAX_LIVES) return;
  engine::Engine& e = engine();
  currentDate = e.clock().now();

  const std::int64_t elapsed = lives::elapsedMicros(currentDate.micros, oldDate.micros);
  const lives::Step s = lives::step(elapsed, livesLeft, newLifeInterval.count(), MAX_LIVES);
  e.log().write(lives::intervalsLine(s.intervals));
  amountOfIntervalsPassed = s.amountOfIntervalsPassed;

  if (s.regain) {
    oldDate = oldDate.plusSeconds(static_cast<double>(newLifeInterval.count()));
    user.lifes = lives::regained(user.lifes, MAX_LIVES);
    // "lastLifeUsed" moves only once the life is safely stored, so a failed write loses no hour.
    if (storeUser(e.store(), user)) {
      e.store().set(keys::kLastLifeUsed, platform::formatLocalTime(oldDate));
    }
  }
  if (s.stop) livesLeft = MAX_LIVES;
  if (timeRemaind) timeRemaind->setText(lives::countdownText(s.remainingMicros));
}

}  // namespace profile
