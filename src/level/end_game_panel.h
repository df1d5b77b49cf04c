// The end-of-level panel: lights its stars one after another once the level is won.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/sound_source.h"

namespace level {

class EndGamePanel : public engine::Component {
 public:
  // Hidden in the scene until their delays have passed.
  engine::GameObject* startLeft = nullptr;
  engine::GameObject* startRight = nullptr;
  engine::GameObject* startMiddle = nullptr;
  // 1, 2 or 3; written by GameManager::endGame just before the panel is shown. Compared as a
  // float, so 0 (never written) still lights the left star.
  float cantStars = 0;
  // Optional: the fanfare when the panel opens, and the chime of each star.
  engine::SoundSource* audio = nullptr;
  engine::SoundSource* starAudio = nullptr;

  // Seconds after the panel opens at which each star shows.
  static constexpr double kLeftDelay = 0.2;
  static constexpr double kMiddleDelay = 0.7;
  static constexpr double kRightDelay = 1.3;
  // A star pops in from nothing to 1.2 and back to 1 in this time.
  static constexpr double kPopSeconds = 0.3;

  // The panel is created when endGame shows it for the first time: the three sequences start
  // side by side, so their delays count from that moment.
  void onCreate() override;

  engine::Sequence showStarLeft();
  engine::Sequence showStarMiddle();
  engine::Sequence showStarRight();

 private:
  engine::Sequence showStar(engine::GameObject* star, double delay);
};

}  // namespace level
