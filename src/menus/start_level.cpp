// Starting a level: the one write of a spent life, and the map's out-of-lives request.
#include "menus/start_level.h"

#include <string>

#include "platform/clock.h"
#include "platform/log.h"
#include "profile/keys.h"
#include "profile/lives.h"
#include "profile/record_store.h"

namespace menus {

namespace {
bool outOfLivesRequested = false;
}  // namespace

LevelStart startLevel(engine::World& e, std::int32_t level) {
  // Decided on the record as it is stored now, inside the write lock: a life regained or spent by
  // another copy of the game meanwhile counts, and nothing else of the record is written back.
  LevelStart found = LevelStart::NoRecord;
  const platform::LocalTime now = e.clock().now();
  const platform::UpdateOutcome outcome =
      e.store().update([&](const platform::KeyValueStore& stored, platform::WriteBatch& batch) {
        profile::LoadedUser latest = profile::loadUser(stored);
        const int planet = stored.get(profile::keys::kCurrentPlanetPattern);
        if (!latest.ok() || profile::planetAt(latest.user, planet) == nullptr) {
          found = LevelStart::NoRecord;
          return;
        }
        // A negative count read from a damaged record counts as no lives at all.
        if (latest.user.lifes <= 0) {
          found = LevelStart::NoLives;
          return;
        }
        found = LevelStart::Started;
        profile::User spent = std::move(latest.user);
        // A count above the maximum (a damaged record) is spent from the maximum.
        spent.lifes = profile::lives::clampLives(spent.lifes) - 1;
        // The life spent, the hour restarted and the level to play land together or not at all.
        batch.set(profile::keys::kLastLifeUsed, platform::formatLocalTime(now))
            .set(profile::keys::kUser, profile::toJson(spent))
            .set(profile::keys::kCurrentLevel, level);
      });
  if (outcome == platform::UpdateOutcome::Failed) {
    // Nothing was spent: the level does not open with a stale "currentLevel" and a free life.
    e.log().write("level: level " + std::to_string(level) + " not started: the store could not be written");
    return LevelStart::NotSaved;
  }
  if (found == LevelStart::Started) e.loadScene("Game");
  return found;
}

void openMapOutOfLives(engine::World& e) {
  outOfLivesRequested = true;
  e.loadScene("SelectLevel");
}

bool takeOutOfLivesRequest() {
  const bool asked = outOfLivesRequested;
  outOfLivesRequested = false;
  return asked;
}

}  // namespace menus
