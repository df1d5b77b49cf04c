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
  // A count from a damaged record is taken within 0..MAX_LIVES.
  livesLeft = lives::clampLives(user.lifes, MAX_LIVES);

  const std::string stored = e.store().get(keys::kLastLifeUsed);
  oldDate = platform::parseLocalTime(stored).value_or(platform::LocalTime::earliest());
  // A last-life time more than an interval ahead of the clock comes from one bad clock reading;
  // taken at its word it would hold back every life for as long. Count from now instead.
  const platform::LocalTime now = e.clock().now();
  const std::int64_t ahead = lives::elapsedMicros(oldDate.micros, now.micros);
  if (ahead > newLifeInterval.count() * lives::kMicrosPerSecond) {
    e.log().write("EarnLife: \"lastLifeUsed\" lies more than an hour ahead of the clock; counting from now");
    oldDate = now;
  }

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

  bool saved = true;
  if (s.regain) {
    const platform::LocalTime movedOn = oldDate.plusSeconds(static_cast<double>(newLifeInterval.count()));
    User next = user;
    next.lifes = lives::regained(user.lifes, MAX_LIVES);
    // The life and the hour it was counted from land together: apart, a crash between them would
    // leave the life stored and the hour not moved, and the next start would give it again.
    saved = e.store().commit(platform::WriteBatch()
                                 .set(keys::kUser, toJson(next))
                                 .set(keys::kLastLifeUsed, platform::formatLocalTime(movedOn)));
    if (saved) {
      oldDate = movedOn;
      user = std::move(next);
    } else {
      // Nothing moved, in the store or here: the next step tries the same life again.
      e.log().write("EarnLife: the life regained could not be saved; trying again");
    }
  }
  if (s.stop && saved) livesLeft = MAX_LIVES;
  if (timeRemaind) {
    timeRemaind->setText(lives::countdownText(s.remainingMicros));
    // Stopped short of the full lives, the countdown would freeze on its last reading: the next
    // life only comes with the next visit, so the label is put away.
    if (livesLeft >= MAX_LIVES && user.lifes < MAX_LIVES) timeRemaind->setActive(false);
  }
}

}  // namespace profile
