// Playing a button's optional click sound: nothing happens when none is set.
#pragma once

#include "platform/engine/sound_source.h"

namespace menus {

inline void playClick(engine::SoundSource* audio) {
  if (audio != nullptr) audio->play();
}

}  // namespace menus
