// The intro: waits for its own animation, plays its sound, marks the intro as seen, opens the map.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/sequence.h"
#include "platform/engine/sound_source.h"

namespace menus {

class introScript : public engine::Component {
 public:
  engine::SoundSource* audioSource = nullptr;  // the intro's sound

  // Starts the intro sequence; the animator on this object gives the animation's length.
  void onCreate() override;

 private:
  engine::Sequence playIntro(float animationLength);
};

}  // namespace menus
