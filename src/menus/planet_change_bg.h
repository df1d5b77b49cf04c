// A planet marker on the travel map: lit once the player has reached its planet.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/images.h"

namespace menus {

class PlanetChangeBG : public engine::Component {
 public:
  engine::ImageId bgOn;   // planet reached
  engine::ImageId bgOff;  // not reached yet
  std::int32_t planetIndex = 0;

  void onStart() override;
};

}  // namespace menus
