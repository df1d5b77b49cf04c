// The button that goes on from a finished level to the planet map.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/sound_source.h"

namespace menus {

class NextGame : public engine::Component {
 public:
  engine::SoundSource* audio = nullptr;  // optional click sound

  void onTap() override;
};

}  // namespace menus
