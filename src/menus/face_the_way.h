// Turns a moving object's nose (drawn pointing up) the way it travels, and back upright once it
// stands still.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace menus {

class FaceTheWay : public engine::Component {
 public:
  float turnSpeed = 540;  // degrees a second

  void onCreate() override;
  void onFrame(float dt) override;

 private:
  engine::Vec3 last_;
};

}  // namespace menus
