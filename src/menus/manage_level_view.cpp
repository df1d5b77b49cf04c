// ManageLevelView: shows the button's state from its copy of the record and starts the level.
#include "menus/manage_level_view.h"

#include <cstddef>
#include <string>

#include "menus/click.h"
#include "menus/start_level.h"
#include "platform/clock.h"
#include "platform/engine/tap_feedback.h"
#include "platform/engine/world.h"
#include "profile/keys.h"
#include "profile/lives.h"
#include "profile/par_marks.h"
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
  if (parMark != nullptr && profile::readParMarks(store).has(planet, level)) parMark->setActive(true);
}

void ManageLevelView::onTap() {
  if (blocked) {
    // A locked level answers with a shake: nothing opens, but the tap was seen.
    if (auto* feedback = object().get<engine::TapFeedback>()) feedback->shake();
    return;
  }
  playClick(audio);
  switch (startLevel(engine(), level)) {
    case LevelStart::Started:
      break;
    case LevelStart::NoRecord:
      if (recordProblem != nullptr) recordProblem->setActive(true);
      break;
    case LevelStart::NoLives:
      if (moreLifes != nullptr) moreLifes->setActive(true);
      break;
    case LevelStart::NotSaved:
      if (notice != nullptr) notice->showToast(NextPlanet::kNotSavedMessage, kNoticeSeconds);
      break;
  }
}

}  // namespace menus
