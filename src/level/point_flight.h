// The flight of a point: a curve from where it was spawned to the progress bar, fading as it arrives.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace level {

class PointFlight : public engine::Cloneable<PointFlight> {
 public:
  engine::Vec3 target;    // world position the point flies to (inside the bar's contact area)
  float duration = 0.6f;  // seconds from spawn to target
  float bend = -0.7f;     // how far the curve swings out to its left (negative: right), world units
  float fadeFrom = 0.5f;  // share of the flight after which the point starts to fade
  float endOpacity = 0.25f;

  // Starts from the position the point was spawned at.
  void onCreate() override;
  void onFrame(float dt) override;

  // Position on the curve at share t (0..1) of the flight.
  engine::Vec3 at(float t) const;

 private:
  engine::Vec3 from_;
  float elapsed_ = 0;
};

}  // namespace level
