// EarnLife: the hourly regain of lives from "lastLifeUsed", one life a step, and its countdown.
#include "profile/earn_life.h"

#include "platform/engine/world.h"
#include "platform/log.h"
#include "profile/keys.h"
#include "profile/lives.h"
#include "profile/record_store.h"

namespace profile {

void EarnLife::onCreate() {
  engine::World& e = engine();
  LoadedUser loaded = loadUser(e.store());
  if (!loaded.ok()) {
    // Without a record there is nothing to count for, and an unreadable one must not be
    // overwritten: each step leaves it alone, with the label left as it is.
    e.log().write(loaded.state == RecordState::Absent ? "EarnLife: no player record"
                                                      : "EarnLife: player record unreadable: " + loaded.error);
  }
  start(UpdateDateEverySecond());
}

engine::Sequence EarnLife::UpdateDateEverySecond() {
  // For as long as the object exists: a life spent elsewhere while the map is open starts the
  // countdown again.
  for (;;) {
    UpdateDate();
    co_await engine::wait(1.0);
  }
}

platform::LocalTime EarnLife::storedLastLifeUsed(const platform::KeyValueStore& store, platform::LocalTime now) {
  const std::string stored = store.get(keys::kLastLifeUsed);
  const platform::LocalTime read = platform::parseLocalTime(stored).value_or(platform::LocalTime::earliest());
  // A last-life time more than an interval ahead of the clock comes from one bad clock reading;
  // taken at its word it would hold back every life for as long. It is counted from now, and now
  // is stored in its place, so that the hour already waited is not lost at the next visit.
  if (lives::elapsedMicros(read.micros, now.micros) <= newLifeInterval.count() * lives::kMicrosPerSecond) return read;
  const std::string nowText = platform::formatLocalTime(now);
  const platform::UpdateOutcome outcome =
      engine().store().update([&](const platform::KeyValueStore& current, platform::WriteBatch& batch) {
        if (current.get(keys::kLastLifeUsed) == stored) batch.set(keys::kLastLifeUsed, nowText);
      });
  if (aheadNoted_ != stored) {
    aheadNoted_ = stored;
    engine().log().write(outcome == platform::UpdateOutcome::Failed
                             ? "EarnLife: \"lastLifeUsed\" lies more than an hour ahead of the clock; counting from "
                               "now (not stored: the store could not be written)"
                             : "EarnLife: \"lastLifeUsed\" lies more than an hour ahead of the clock; counting from "
                               "now");
  }
  return now;
}

bool EarnLife::regainOne(platform::LocalTime now) {
  bool due = false;
  User next;
  platform::LocalTime movedOn;
  const platform::UpdateOutcome outcome =
      engine().store().update([&](const platform::KeyValueStore& stored, platform::WriteBatch& batch) {
        LoadedUser latest = loadUser(stored);
        if (!latest.ok() || lives::clampLives(latest.user.lifes, MAX_LIVES) >= MAX_LIVES) return;
        const std::string text = stored.get(keys::kLastLifeUsed);
        const platform::LocalTime from = platform::parseLocalTime(text).value_or(platform::LocalTime::earliest());
        if (lives::elapsedMicros(now.micros, from.micros) < newLifeInterval.count() * lives::kMicrosPerSecond) return;
        due = true;
        movedOn = from.plusSeconds(static_cast<double>(newLifeInterval.count()));
        next = std::move(latest.user);
        // One life more than is stored now: a life spent or given elsewhere meanwhile counts.
        next.lifes = lives::regained(next.lifes, MAX_LIVES);
        // The life and the hour it was counted from land together: apart, a crash between them
        // would leave the life stored and the hour not moved, and the next start would give it again.
        batch.set(keys::kUser, toJson(next)).set(keys::kLastLifeUsed, platform::formatLocalTime(movedOn));
      });
  if (outcome == platform::UpdateOutcome::Failed) {
    // Nothing moved, in the store or here: the next step tries the same life again.
    engine().log().write("EarnLife: the life regained could not be saved; trying again");
    return false;
  }
  if (due) {
    user = std::move(next);
    oldDate = movedOn;
    livesLeft = lives::clampLives(user.lifes, MAX_LIVES);
  }
  return true;
}

void EarnLife::UpdateDate() {
  engine::World& e = engine();
  LoadedUser loaded = loadUser(e.store());
  if (!loaded.ok()) return;
  user = std::move(loaded.user);
  // A count from a damaged record is taken within 0..MAX_LIVES.
  livesLeft = lives::clampLives(user.lifes, MAX_LIVES);
  if (livesLeft >= MAX_LIVES) {
    // Full lives: nothing is computed, stored or shown.
    if (timeRemaind && timeRemaind->activeSelf()) timeRemaind->setActive(false);
    return;
  }
  currentDate = e.clock().now();
  oldDate = storedLastLifeUsed(e.store(), currentDate);

  const std::int64_t elapsed = lives::elapsedMicros(currentDate.micros, oldDate.micros);
  const lives::Step s = lives::step(elapsed, livesLeft, newLifeInterval.count(), MAX_LIVES);
  e.log().write(lives::intervalsLine(s.intervals));
  amountOfIntervalsPassed = s.amountOfIntervalsPassed;
  if (s.regain) regainOne(currentDate);

  if (timeRemaind) {
    // The countdown shows only while a life is still to come.
    const bool waiting = livesLeft < MAX_LIVES;
    if (waiting) timeRemaind->setText(lives::countdownText(s.remainingMicros));
    if (timeRemaind->activeSelf() != waiting) timeRemaind->setActive(waiting);
  }
}

}  // namespace profile
