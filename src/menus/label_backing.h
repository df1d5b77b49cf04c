// Keeps an object's backing image exactly as opaque as its own label, so a fading text takes its
// light bubble with it.
#pragma once

#include "platform/engine/component.h"

namespace menus {

class LabelBacking : public engine::Component {
 public:
  float opacity = 1;  // the backing's opacity when the label is fully shown

  void onFrame(float dt) override;
};

}  // namespace menus
