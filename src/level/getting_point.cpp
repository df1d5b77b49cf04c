// The flying point's sound and its arrival at the progress bar.
#include "level/getting_point.h"

#include "level/game_manager.h"
#include "level/progress_bar.h"
#include "platform/engine/world.h"

namespace level {

void GettingPoint::onCreate() {
  audioSource = object().get<engine::SoundSource>();
  if (audioSource) audioSource->playDelayed(kSoundDelay);
}

void GettingPoint::onContact(engine::GameObject& other) {
  // Contacts can repeat, so arrived_ lets the first one that counts pay out and turns later ones
  // away.
  if (arrived_ || other.get<GettingPoint>() != nullptr) return;
  arrived_ = true;
  if (gameManager) {
    if (gameManager->progressBar)
      if (auto* bar = gameManager->progressBar->object().get<progressBar>()) bar->IncrementProgress(kBarShare);
    gameManager->addPoint(1);
    // The bar and the score are updated first, so the last point is already counted when winGame
    // runs.
    if (gameManager->pointArrived(pattern)) gameManager->winGame();
  }
  engine().remove(object());
}

}  // namespace level
