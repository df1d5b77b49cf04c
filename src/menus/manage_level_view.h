// A level button of the planet map: locked or playable with its stars; a tap spends a life and plays.
#pragma once

#include <cstdint>

#include "menus/next_planet.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/images.h"
#include "platform/engine/sound_source.h"
#include "profile/user.h"

namespace menus {

class ManageLevelView : public engine::Component {
 public:
  engine::GameObject* startLeft = nullptr;    // first star: 1 star or more
  engine::GameObject* startRight = nullptr;   // third star: 3 stars
  engine::GameObject* startMiddle = nullptr;  // second star: 2 stars or more
  std::int32_t level = 0;                     // this button's level within the current planet
  engine::ImageId locked;
  engine::ImageId unLocked;
  engine::GameObject* moreLifes = nullptr;  // the out-of-lives panel
  engine::SoundSource* audio = nullptr;     // optional click sound
  bool blocked = false;                     // locked (or no usable record): taps are ignored
  profile::User user;                       // this button's own copy of the record

  // Shown with a playable level only: the level's number and the unlit star places.
  engine::GameObject* levelText = nullptr;
  engine::GameObject* starSlots = nullptr;
  // Shown on a level the player has finished in par moves (the store's "levelsInPar").
  engine::GameObject* parMark = nullptr;
  // Shown when the stored record cannot be read or has no entry for the current planet.
  engine::GameObject* recordProblem = nullptr;
  // Says that the progress could not be saved when the store refuses the tap's writes.
  NextPlanet* notice = nullptr;

  void onCreate() override;
  void onTap() override;

  // False when the record was unreadable or the current planet index lay outside it.
  bool recordUsable() const { return usable_; }

 private:
  void showLocked();
  bool usable_ = false;
};

}  // namespace menus
