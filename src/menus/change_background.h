// The planet map's background: the current planet's picture.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/images.h"

namespace menus {

class changeBackground : public engine::Component {
 public:
  std::vector<engine::ImageId> backgrounds;  // by planet number

  // A planet index outside the list keeps the image the object was built with.
  void onCreate() override;
};

}  // namespace menus
