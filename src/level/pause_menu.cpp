// Pause, resume and the music switch of the game scene.
#include "level/pause_menu.h"

#include "level/game_manager.h"
#include "platform/engine/engine.h"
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

void OffMusic::onCreate() {
  const int value = engine().store().get(profile::keys::kSoundOn);
  enable = value == 1;
  object().setImage(enable ? On : Off);
}

void OffMusic::onTap() {
  click(audio);
  const bool wasOn = enable;
  enable = !enable;
  if (wasOn) {
    engine().store().set(profile::keys::kSoundOn, 0);
    object().setImage(Off);
    if (gameManager) gameManager->StopSoundBG();
  } else {
    engine().store().set(profile::keys::kSoundOn, 1);
    object().setImage(On);
    if (gameManager) gameManager->PlaySoundBG();
  }
}

}  // namespace level
