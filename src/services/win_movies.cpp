// WinMovies: show the level's video; grant its five moves on the main loop.
#include "services/win_movies.h"

#include <string>

#include "services/video_button.h"

namespace services {

void WinMovies::onTap() {
  if (audio != nullptr) audio->play();
  if (gameManager == nullptr || !gameManager->rewardedAd) return;
  if (gameManager->rewardedAd->IsLoaded()) gameManager->rewardedAd->Show();
}

void WinMovies::onFrame(float /*dt*/) {
  if (gameManager == nullptr) return;
  showVideoState(object(), caption, gameManager->rewardedAd.get(), "Watch video");
  if (!gameManager->IsEarned.exchange(false)) return;
  gameManager->cantMoves = kMoreMoves;
  if (gameManager->cantMovesText != nullptr) gameManager->cantMovesText->setText(std::to_string(kMoreMoves));
  gameManager->gameHasFinished = false;
  gameManager->moreMoves();
}

}  // namespace services
