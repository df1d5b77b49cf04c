// A quadratic curve eased in and out, with a fade over the last part of the flight.
#include "level/point_flight.h"

#include "platform/engine/game_object.h"

namespace level {

void PointFlight::onCreate() {
  from_ = object().worldPosition();
  elapsed_ = 0;
}

engine::Vec3 PointFlight::at(float t) const {
  t = engine::clamp01(t);
  const float s = t * t * (3 - 2 * t);  // ease in and out
  // The control point lies beside the middle of the straight line, so the point swings out.
  const engine::Vec3 mid = (from_ + target) * 0.5f;
  const engine::Vec3 d = target - from_;
  const float len = engine::length(d);
  const engine::Vec3 side = len > 0 ? engine::Vec3{-d.y / len, d.x / len, 0} : engine::Vec3{};
  const engine::Vec3 control = mid + side * bend;
  const float u = 1 - s;
  return from_ * (u * u) + control * (2 * u * s) + target * (s * s);
}

void PointFlight::onFrame(float dt) {
  if (elapsed_ >= duration) return;
  elapsed_ += dt;
  const float t = duration > 0 ? elapsed_ / duration : 1.0f;
  object().setWorldPosition(at(t));
  object().pose.scale = 1.0f + 0.25f * engine::clamp01(t * 4) * (1 - engine::clamp01(t));
  if (t > fadeFrom) {
    const float k = engine::clamp01((t - fadeFrom) / (1 - fadeFrom));
    object().pose.opacity = 1 + (endOpacity - 1) * k;
  }
}

}  // namespace level
