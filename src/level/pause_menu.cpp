// Pause, resume and the music switch of the game scene.
#include "level/pause_menu.h"

#include "level/game_manager.h"
#include "platform/engine/world.h"
#include "profile/keys.h"

namespace level {

namespace {
void click(engine::SoundSource* audio) {
  if (audio) audio->play();
}
}  // namespace

void backToHome::onTap() {
  click(audio);
  if (!gameManager || gameManager->gameHasFinished) return;
  gameManager->hidePanels();
  if (panel) panel->setActive(true);
}

void Keep::onTap() {
  click(audio);
  if (!gameManager || gameManager->gameHasFinished) return;
  if (panel) panel->setActive(false);
  gameManager->showPanels();
}

void OffMusic::onShow() {
  const int value = engine().store().get(profile::keys::kSoundOn);
  enable = value == 1;
  object().setImage(enable ? On : Off);
}

void OffMusic::onTap() {
  click(audio);
  auto& store = engine().store();
  // Flipped from what is stored now (the M key, or another copy of the game, may have flipped it
  // meanwhile), and the switch then shows what the store holds: a refused write moves nothing.
  if (store.update([](const platform::KeyValueStore& now, platform::WriteBatch& batch) {
        batch.set(profile::keys::kSoundOn, now.get(profile::keys::kSoundOn) == 1 ? 0 : 1);
      }) == platform::UpdateOutcome::Failed)
    engine().log().write("music: \"SoundOn\" could not be stored");
  const bool on = store.get(profile::keys::kSoundOn) == 1;
  const bool changed = on != enable;
  enable = on;
  object().setImage(on ? On : Off);
  if (!changed || !gameManager) return;
  if (on)
    gameManager->PlaySoundBG();
  else
    gameManager->StopSoundBG();
}

}  // namespace level
