// LevelScores: the won level's posts, worked out from the record before and after the win.
#include "services/level_scores.h"

#include "platform/engine/world.h"
#include "profile/keys.h"
#include "profile/record_store.h"
#include "services/games_outbox.h"

namespace services {

void LevelScores::onStart() {
  platform::KeyValueStore& store = engine().store();
  before_ = profile::loadUser(store).user;
  // The level the game scene plays, as it read it when it was created.
  planet_ =
      gameManager != nullptr ? gameManager->currentPlanetPattern : store.get(profile::keys::kCurrentPlanetPattern);
  level_ = gameManager != nullptr ? gameManager->levelPlayed : store.get(profile::keys::kCurrentLevel);
}

void LevelScores::onFrame(float) {
  if (posted_ || gameManager == nullptr || !gameManager->progressStored()) return;
  posted_ = true;
  platform::KeyValueStore& store = engine().store();
  if (outbox::add(store, postsForWin(before_, gameManager->user, planet_, level_), engine().log())) outbox::send(store);
}

}  // namespace services
