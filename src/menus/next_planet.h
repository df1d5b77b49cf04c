// The next-planet button: moves on from a finished planet to the travel map, or shows a message.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/sound_source.h"
#include "profile/user.h"

namespace menus {

class NextPlanet : public engine::Component {
 public:
  profile::User user;                    // this button's own copy of the record
  engine::SoundSource* audio = nullptr;  // optional click sound
  engine::GameObject* txt = nullptr;     // the message label, switched on only while it shows
  // Shown when the stored record cannot be read or has no entry for the current planet.
  engine::GameObject* recordProblem = nullptr;

  void onCreate() override;
  void onTap() override;

  // Starts the message sequence on `txt`.
  void showToast(std::string text, int duration);
  // The message: fade in over 0.5 s, hold for `duration` s, fade out over 0.5 s, in black.
  engine::Sequence showToastCOR(std::string text, int duration);
  // Fades the label's colour to black from opacity 0 to 1 (fadeIn) or 1 to 0 over `duration` s.
  engine::Sequence fadeInAndOut(engine::GameObject* targetText, bool fadeIn, float duration);

  static constexpr const char* kNotFinishedMessage = "Ops, You haven't completed all levels";
  // Shown on the map when a tap's writes were refused by the store (locked, disk full).
  static constexpr const char* kNotSavedMessage = "Your progress could not be saved. Please try again.";

 private:
  bool usable_ = false;
};

}  // namespace menus
