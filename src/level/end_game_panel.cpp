// The end panel's star sequences, with a small pop as each star appears.
#include "level/end_game_panel.h"

#include <cmath>

#include "platform/engine/world.h"

namespace level {

void EndGamePanel::onCreate() {
  if (audio) audio->play();
  start(showStarLeft());
  if (cantStars > 1) {
    start(showStarMiddle());
    if (cantStars > 2) start(showStarRight());
  }
}

engine::Sequence EndGamePanel::showStarLeft() { co_await showStar(startLeft, kLeftDelay); }
engine::Sequence EndGamePanel::showStarMiddle() { co_await showStar(startMiddle, kMiddleDelay); }
engine::Sequence EndGamePanel::showStarRight() { co_await showStar(startRight, kRightDelay); }

engine::Sequence EndGamePanel::showStar(engine::GameObject* star, double delay) {
  co_await engine::wait(delay);
  if (!star) co_return;
  star->pose.scale = 0;
  star->setActive(true);
  if (starAudio) starAudio->play();
  // 0 -> 1.2 over the first two thirds, back to 1 over the last third; eased out.
  const double begin = engine().time().time;
  for (;;) {
    co_await engine::nextFrame();
    const double t = (engine().time().time - begin) / kPopSeconds;
    if (t >= 1) break;
    const float k = static_cast<float>(t);
    if (k < 2.0f / 3) {
      const float u = k * 1.5f;
      star->pose.scale = 1.2f * (1 - std::pow(1 - u, 3.0f));
    } else {
      const float u = (k - 2.0f / 3) * 3;
      star->pose.scale = 1.2f - 0.2f * u;
    }
  }
  star->pose.scale = 1;
}

}  // namespace level
