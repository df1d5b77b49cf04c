// The play button: makes the first player record when it is created, opens the intro or the map.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/sound_source.h"

namespace menus {

class playScript : public engine::Component {
 public:
  engine::SoundSource* audio = nullptr;  // optional click sound

  // Stores the first record when "user" is absent (read as "NONE"); any stored text is left alone.
  void onCreate() override;
  // "SelectLevel" once the intro has been seen to its end, else "Intro".
  void onTap() override;
};

}  // namespace menus
