// The play button: first-run player record and the way into the game.
#include "menus/play_script.h"

#include "menus/click.h"
#include "platform/engine/engine.h"
#include "platform/guid.h"
#include "profile/keys.h"
#include "profile/record_store.h"
#include "profile/user.h"

namespace menus {

bool playScript::makeFirstRecord() {
  auto& store = engine().store();
  namespace keys = profile::keys;
  // Only an absent "user" (or the text "NONE", which reads the same) makes a first record. A value
  // of another kind (a BLOB, a number, NULL) is a damaged record and is kept as it is.
  const platform::StoredKind kind = store.kindOf(keys::kUser.name);
  const bool absent =
      kind == platform::StoredKind::None ||
      (kind == platform::StoredKind::Text && store.get(keys::kUserExistence) == keys::kUserExistence.fallback);
  if (!absent) return true;
  if (profile::storeUser(store, profile::firstRecord(platform::newGuid()))) return true;
  engine().log().write("play: the first player record could not be written");
  return false;
}

void playScript::onCreate() { makeFirstRecord(); }

void playScript::onTap() {
  playClick(audio);
  // A first record that could not be written when the menu opened is tried once more; without
  // one the map would have nothing to show.
  if (!makeFirstRecord()) {
    if (notSaved != nullptr) notSaved->setActive(true);
    return;
  }
  if (notSaved != nullptr) notSaved->setActive(false);
  const int hasIntro = engine().store().get(profile::keys::kHasIntro);
  engine().loadScene(hasIntro == 1 ? "SelectLevel" : "Intro");
}

}  // namespace menus
