// Starting a level: the one write of a spent life, and the map's out-of-lives request.
#include "menus/start_level.h"

#include <string>

#include "platform/clock.h"
#include "profile/keys.h"
#include "profile/lives.h"
#include "profile/record_store.h"

namespace menus {

namespace {
bool outOfLivesRequested = false;
}  // namespace

LevelStart startLevel(engine::Engine& e, std::int32_t level) {
  auto& store = e.store();
  // The record as stored now: a life regained while the map was open must count, and storing an
  // older copy would take it away again.
  profile::LoadedUser latest = profile::loadUser(store);
  const int planet = store.get(profile::keys::kCurrentPlanetPattern);
  if (!latest.ok() || profile::planetAt(latest.user, planet) == nullptr) return LevelStart::NoRecord;
  // A negative count read from a damaged record counts as no lives at all.
  if (latest.user.lifes <= 0) return LevelStart::NoLives;
  profile::User spent = latest.user;
  // A count above the maximum (a damaged record) is spent from the maximum.
  spent.lifes = profile::lives::clampLives(spent.lifes) - 1;
  // The life spent, the hour restarted and the level to play land together or not at all.
  const bool saved = store.commit(platform::WriteBatch()
                                      .set(profile::keys::kLastLifeUsed, platform::formatLocalTime(e.clock().now()))
                                      .set(profile::keys::kUser, profile::toJson(spent))
                                      .set(profile::keys::kCurrentLevel, level));
  if (!saved) {
    // Nothing was spent: the level does not open with a stale "currentLevel" and a free life.
    e.log().write("level: level " + std::to_string(level) + " not started: the store could not be written");
    return LevelStart::NotSaved;
  }
  e.loadScene("Game");
  return LevelStart::Started;
}

void openMapOutOfLives(engine::Engine& e) {
  outOfLivesRequested = true;
  e.loadScene("SelectLevel");
}

bool takeOutOfLivesRequest() {
  const bool asked = outOfLivesRequested;
  outOfLivesRequested = false;
  return asked;
}

}  // namespace menus
