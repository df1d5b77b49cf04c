// A button that leaves for the scene named in its `scene` field ("SelectLevel" unless set).
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/sound_source.h"

namespace menus {

class GoHome : public engine::Component {
 public:
  engine::SoundSource* audio = nullptr;  // optional click sound
  std::string scene = "SelectLevel";

  void onTap() override;
};

}  // namespace menus
