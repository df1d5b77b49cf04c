// A direction arrow: chooses whether rings turn clockwise or anticlockwise, and shows the choice.
#pragma once

#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/images.h"
#include "platform/engine/sound_source.h"

namespace level {

class GameManagerBoard;

class rotateDirection : public engine::Component {
 public:
  GameManagerBoard* gameManager = nullptr;
  bool right = false;                    // true selects clockwise
  engine::Animator* anim = nullptr;      // driven by the flag "isTurningRight"
  engine::SoundSource* audio = nullptr;  // click sound
  engine::ImageId bgOn;                  // while this arrow's direction is selected
  engine::ImageId bgOff;                 // while the other direction is selected

  void onStart() override;
  void onTap() override;
  void onFrame(float dt) override;

  // The tutorial's overlay is up: only its step that asks for a change of direction takes an arrow.
  static bool tutorialRunning(const GameManagerBoard& gm);
};

}  // namespace level
