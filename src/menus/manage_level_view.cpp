// ManageLevelView: shows the button's state from its copy of the record and starts the level.
#include "menus/manage_level_view.h"

#include <cstddef>
#include <string>

#include "menus/click.h"
#include "platform/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/tap_feedback.h"
#include "profile/keys.h"
#include "profile/lives.h"
#include "profile/record_store.h"

namespace menus {

namespace {
constexpr int kNoticeSeconds = 2;
}  // namespace

void ManageLevelView::showLocked() {
  object().setImage(locked);
  blocked = true;
}

void ManageLevelView::onCreate() {
  auto& store = engine().store();
  profile::LoadedUser loaded = profile::loadUser(store);
  user = std::move(loaded.user);
  const int planet = store.get(profile::keys::kCurrentPlanetPattern);
  const profile::Planets* current = loaded.ok() ? profile::planetAt(user, planet) : nullptr;
  usable_ = current != nullptr;
  if (!usable_) {
    // Nothing of this record may be used: no index, no store. Say so instead of a dead map.
    showLocked();
    if (recordProblem != nullptr) recordProblem->setActive(true);
    return;
  }
  if (level < 0 || static_cast<std::size_t>(level) >= current->levelDTOs.size()) {
    showLocked();
    return;
  }
  object().setImage(unLocked);
  if (levelText != nullptr) levelText->setActive(true);
  if (starSlots != nullptr) starSlots->setActive(true);
  const std::int32_t stars = current->levelDTOs[static_cast<std::size_t>(level)].cantStar;
  if (stars >= 1 && startLeft != nullptr) startLeft->setActive(true);
  if (stars >= 2 && startMiddle != nullptr) startMiddle->setActive(true);
  if (stars >= 3 && startRight != nullptr) startRight->setActive(true);
}

void ManageLevelView::onTap() {
  if (blocked) {
    // A locked level answers with a shake: nothing opens, but the tap was seen.
    if (auto* feedback = object().get<engine::TapFeedback>()) feedback->shake();
    return;
  }
  playClick(audio);
  auto& store = engine().store();
  // The copy is brought up to date first: a life regained while the map was open must count, and
  // storing the older copy would take it away again.
  profile::LoadedUser latest = profile::loadUser(store);
  const int planet = store.get(profile::keys::kCurrentPlanetPattern);
  if (!latest.ok() || profile::planetAt(latest.user, planet) == nullptr) {
    if (recordProblem != nullptr) recordProblem->setActive(true);
    return;
  }
  // A negative count read from a damaged record counts as no lives at all.
  if (latest.user.lifes <= 0) {
    if (moreLifes != nullptr) moreLifes->setActive(true);
    return;
  }
  profile::User spent = latest.user;
  // A count above the maximum (a damaged record) is spent from the maximum.
  spent.lifes = profile::lives::clampLives(spent.lifes) - 1;
  // The life spent, the hour restarted and the level to play land together or not at all.
  const bool saved =
      store.commit(platform::WriteBatch()
                       .set(profile::keys::kLastLifeUsed, platform::formatLocalTime(engine().clock().now()))
                       .set(profile::keys::kUser, profile::toJson(spent))
                       .set(profile::keys::kCurrentLevel, level));
  if (!saved) {
    // Nothing was spent: the level does not open with a stale "currentLevel" and a free life.
    engine().log().write("level: level " + std::to_string(level) + " not started: the store could not be written");
    if (notice != nullptr) notice->showToast(NextPlanet::kNotSavedMessage, kNoticeSeconds);
    return;
  }
  user = std::move(spent);
  engine().loadScene("Game");
}

}  // namespace menus
