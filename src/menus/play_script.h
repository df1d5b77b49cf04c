// The play button: makes the first player record when it is created, opens the intro or the map.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sound_source.h"

namespace menus {

class playScript : public engine::Component {
 public:
  engine::SoundSource* audio = nullptr;  // optional click sound
  // Shown when the first record could not be written (the store locked or full).
  engine::GameObject* notSaved = nullptr;

  // Stores the first record when "user" is absent (read as "NONE"); any stored value is left alone.
  void onCreate() override;
  // "SelectLevel" once the intro has been seen to its end, else "Intro"; stays, with `notSaved`
  // shown, while there is no record and none can be written.
  void onTap() override;

  static constexpr const char* kNotSavedMessage = "Your progress could not be saved. Please try again.";

 private:
  // True when a record is stored (or another value that is kept); false when one was due and the
  // store refused it.
  bool makeFirstRecord();
};

}  // namespace menus
