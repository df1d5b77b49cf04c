// A close button: clicks and hides the panel it belongs to (the out-of-lives panel).
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sound_source.h"

namespace menus {

class ClosePanel : public engine::Component {
 public:
  engine::GameObject* panel = nullptr;
  engine::SoundSource* audio = nullptr;  // optional click sound

  void onTap() override;
};

}  // namespace menus
