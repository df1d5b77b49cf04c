// The game scene's pause menu (pause and resume buttons) and its music switch.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/images.h"
#include "platform/engine/sound_source.h"

namespace level {

class GameManager;

// The pause button: hides the boards and opens the pause menu, unless the board is locked.
class backToHome : public engine::Component {
 public:
  engine::GameObject* panel = nullptr;  // the pause menu's panel
  GameManager* gameManager = nullptr;
  engine::SoundSource* audio = nullptr;  // optional click sound

  void onTap() override;
};

// The resume button: closes the pause menu and shows the boards again, unless the board is locked.
class Keep : public engine::Component {
 public:
  engine::GameObject* panel = nullptr;  // the same pause menu panel
  GameManager* gameManager = nullptr;
  engine::SoundSource* audio = nullptr;

  void onTap() override;
};

// The music switch: shows the stored "SoundOn" state and flips it, starting or stopping the music.
class OffMusic : public engine::Component {
 public:
  GameManager* gameManager = nullptr;
  bool enable = false;  // the switch's current state
  engine::ImageId On;   // image of the switch when the music is on
  engine::ImageId Off;  // and when it is off
  engine::SoundSource* audio = nullptr;

  // Reads "SoundOn" (default 1) each time it shows: on only when it is exactly 1.
  void onShow() override;
  void onTap() override;
};

}  // namespace level
