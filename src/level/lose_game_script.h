// The lose panel: plays its sound each time it is shown.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/sound_source.h"

namespace level {

class loseGameScript : public engine::Component {
 public:
  engine::SoundSource* audioSourceBackground = nullptr;  // the lose sound

  void onShow() override {
    if (audioSourceBackground) audioSourceBackground->play();
  }
};

}  // namespace level
