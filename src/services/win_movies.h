// WinMovies: the offer panel's video button. A tap shows the level's video once it has loaded;
// the frame after its reward was earned gives the pattern five more moves.
#pragma once

#include "level/game_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sound_source.h"

namespace services {

class WinMovies : public engine::Component {
 public:
  level::GameManager* gameManager = nullptr;
  engine::SoundSource* audio = nullptr;  // optional click sound
  // The button's caption, telling whether the video can be watched.
  engine::GameObject* caption = nullptr;

  static constexpr int kMoreMoves = 5;

  void onTap() override;
  void onFrame(float dt) override;
};

}  // namespace services
