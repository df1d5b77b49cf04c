// RetryLevel: the level stored as the one being played, started again.
#include "menus/retry_level.h"

#include "menus/click.h"
#include "menus/start_level.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tap_feedback.h"
#include "platform/engine/world.h"
#include "platform/store/store.h"
#include "profile/keys.h"

namespace menus {

void RetryLevel::onCreate() {
  // The level this game scene was opened for: another copy of the game may open another one
  // (and store its "currentLevel") while this one is played.
  level_ = engine().store().get(profile::keys::kCurrentLevel);
}

void RetryLevel::onTap() {
  playClick(audio);
  engine::World& e = engine();
  switch (startLevel(e, level_)) {
    case LevelStart::Started:
      break;
    case LevelStart::NoLives:
      openMapOutOfLives(e);
      break;
    case LevelStart::NoRecord:
      // The map says what is wrong with the record.
      e.loadScene("SelectLevel");
      break;
    case LevelStart::NotSaved:
      // Nothing was spent; the tap is answered and the panel stays.
      if (auto* feedback = object().get<engine::TapFeedback>()) feedback->shake();
      break;
  }
}

}  // namespace menus
