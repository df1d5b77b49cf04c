// The lose panel's Retry: plays the level again as its button on the map would (a life spent,
// "currentLevel" and "lastLifeUsed" stored, "Game" loaded); with no life left it opens the map
// with its out-of-lives panel.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/sound_source.h"

namespace menus {

class RetryLevel : public engine::Component {
 public:
  engine::SoundSource* audio = nullptr;  // optional click sound

  void onCreate() override;
  void onTap() override;

 private:
  std::int32_t level_ = 0;
};

}  // namespace menus
