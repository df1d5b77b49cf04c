// FaceTheWay: the heading follows the step since the last frame.
#include "menus/face_the_way.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace menus {

namespace {
constexpr float kDegrees = 57.2957795f;

// The signed difference to a heading, folded into (-180, 180].
float towards(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}
}  // namespace

void FaceTheWay::onCreate() { last_ = object().worldPosition(); }

void FaceTheWay::onFrame(float dt) {
  const engine::Vec3 now = object().worldPosition();
  const engine::Vec3 step = now - last_;
  last_ = now;
  float want = 0;
  if (engine::length(step) > 1e-6f) want = std::atan2(step.y, step.x) * kDegrees - 90;
  const float d = towards(object().rotation, want);
  if (d == 0) return;
  const float most = turnSpeed * dt;
  object().rotation += std::fabs(d) <= most ? d : (d > 0 ? most : -most);
}

}  // namespace menus
