// The play button: first-run player record and the way into the game.
#include "menus/play_script.h"

#include "menus/click.h"
#include "platform/engine/world.h"
#include "platform/guid.h"
#include "platform/log.h"
#include "profile/keys.h"
#include "profile/record_store.h"
#include "profile/user.h"

namespace menus {

bool playScript::makeFirstRecord() {
  namespace keys = profile::keys;
  // Only an absent "user" (or the text "NONE", which reads the same) makes a first record. A value
  // of another kind (a BLOB, a number, NULL) is a damaged record and is kept as it is.
  const auto absent = [](const platform::KeyValueStore& now) {
    const platform::StoredKind kind = now.kindOf(keys::kUser.name);
    return kind == platform::StoredKind::None ||
           (kind == platform::StoredKind::Text && now.get(keys::kUserExistence) == keys::kUserExistence.fallback);
  };
  // A record there already needs no write, and no write lock (another program may hold it).
  if (!absent(engine().store())) return true;
  const std::string guid = platform::newGuid();
  // Decided inside the write lock, so that two copies of the game started together make one
  // record between them, not one each with the second written over the first.
  const platform::UpdateOutcome outcome =
      engine().store().update([&](const platform::KeyValueStore& now, platform::WriteBatch& batch) {
        if (absent(now)) batch.set(keys::kUser, profile::toJson(profile::firstRecord(guid)));
      });
  if (outcome != platform::UpdateOutcome::Failed) return true;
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
