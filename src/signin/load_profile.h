// LoadProfile: downloads the profile picture once, when its object starts, and shows it.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace signin {

class LoadProfile : public engine::Component {
 public:
  std::string profileImage;                // web address of the picture; read once, at start
  engine::GameObject* rawImage = nullptr;  // the picture element whose image is replaced

  void onStart() override;

 private:
  engine::Sequence showPicture();
};

}  // namespace signin
