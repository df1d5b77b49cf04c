// movement: turns a ring of six decorations once by one place, each gliding to its neighbour's spot.
#pragma once

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace decor {

// At most one step a frame, on average one every `period` seconds of time since start; a step
// moves pos[k] towards the starting place of pos[k+1] (pos[5] towards pos[0]'s) by at most
// `speed` x frame time. Once all have arrived nothing moves any more. Positions are taken relative
// to each object's parent, so a ring on a panel that is dragged about still turns on its spots.
class movement : public engine::Cloneable<movement> {
 public:
  float speed = 1;
  std::array<engine::Vec3, 6> posTmp{};
  float nextActionTime = 0;
  float period = 0.1f;
  std::array<engine::GameObject*, 6> pos{};

  void onCreate() override;
  void onFrame(float dt) override;
};

}  // namespace decor
