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

void OffMusic::onShow() {
  const int value = engine().store().get(profile::keys::kSoundOn);
  enable = value == 1;
  object().setImage(enable ? On : Off);
}

void OffMusic::onTap() {
  click(audio);
  // The store says what is on: the M key may have flipped it while the menu was hidden.
  const bool wasOn = engine().store().get(profile::keys::kSoundOn) == 1;
  enable = !wasOn;
  // The switch answers at once; a choice the store refuses holds for this scene only.
  if (!engine().store().set(profile::keys::kSoundOn, wasOn ? 0 : 1))
    engine().log().write("music: \"SoundOn\" could not be stored");
  if (wasOn) {
    object().setImage(Off);
    if (gameManager) gameManager->StopSoundBG();
  } else {
    object().setImage(On);
    if (gameManager) gameManager->PlaySoundBG();
  }
}

}  // namespace level
