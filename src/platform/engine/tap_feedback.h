// A short answer to a tap that does nothing else: a sideways shake or a dim flash of its object.
#pragma once

#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

// The shake moves the pose sideways (objects with no animator of their own); the flash darkens
// the sprite's tint and gives it back. Both end where they began, so a still screen stays still.
class TapFeedback : public Cloneable<TapFeedback> {
 public:
  static constexpr float kShakeSeconds = 0.3f;
  static constexpr float kFlashSeconds = 0.25f;

  void shake(float amplitude = 0.07f);
  void flash(float depth = 0.55f);
  bool playing() const { return shakeLeft_ > 0 || flashLeft_ > 0; }

  void onFrame(float dt) override;

 private:
  float shakeLeft_ = 0, amplitude_ = 0;
  float flashLeft_ = 0, depth_ = 0;
  std::optional<Color> tint_;  // the sprite's own tint while a flash runs
};

}  // namespace engine
