// The play button: first-run player record and the way into the game.
#include "menus/play_script.h"

#include "menus/click.h"
#include "platform/engine/engine.h"
#include "platform/guid.h"
#include "profile/keys.h"
#include "profile/record_store.h"
#include "profile/user.h"

namespace menus {

void playScript::onCreate() {
  auto& store = engine().store();
  const std::string stored = store.get(profile::keys::kUserExistence);
  if (stored != profile::keys::kUserExistence.fallback) return;
  profile::storeUser(store, profile::firstRecord(platform::newGuid()));
}

void playScript::onTap() {
  playClick(audio);
  const int hasIntro = engine().store().get(profile::keys::kHasIntro);
  engine().loadScene(hasIntro == 1 ? "SelectLevel" : "Intro");
}

}  // namespace menus
