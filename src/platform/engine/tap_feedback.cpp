// The shake and the flash, eased out over their short lengths.
#include "platform/engine/tap_feedback.h"

#include <cmath>
#include <numbers>

#include "platform/engine/game_object.h"

namespace engine {

void TapFeedback::shake(float amplitude) {
  shakeLeft_ = kShakeSeconds;
  amplitude_ = amplitude;
}

void TapFeedback::flash(float depth) {
  auto& sprite = object().sprite;
  if (!sprite) return;
  // A flash begun during another keeps the tint saved first; the sprite's current one is already
  // darkened and would be given back as its own.
  if (!tint_) tint_ = sprite->tint;
  flashLeft_ = kFlashSeconds;
  depth_ = depth;
}

void TapFeedback::onFrame(float dt) {
  if (shakeLeft_ > 0) {
    shakeLeft_ -= dt;
    // t runs from 0 to 1; the last frame writes an offset of exactly 0.
    const float t = 1 - std::max(shakeLeft_, 0.0f) / kShakeSeconds;
    // Three swings, dying away.
    object().pose.offset.x = shakeLeft_ > 0 ? amplitude_ * (1 - t) * std::sin(t * 6 * std::numbers::pi_v<float>) : 0.0f;
  }
  if (flashLeft_ > 0) {
    flashLeft_ -= dt;
    auto& sprite = object().sprite;
    if (!sprite || !tint_) {
      flashLeft_ = 0;
      return;
    }
    const float t = 1 - std::max(flashLeft_, 0.0f) / kFlashSeconds;
    // Darkest halfway: at depth 0.55 and t = 0.5, k is 1 - 0.55 = 0.45. The last frame uses 1,
    // which gives back the saved tint exactly.
    const float k = flashLeft_ > 0 ? 1 - depth_ * std::sin(t * std::numbers::pi_v<float>) : 1.0f;
    sprite->tint = {tint_->r * k, tint_->g * k, tint_->b * k, tint_->a};
    if (flashLeft_ <= 0) tint_.reset();
  }
}

}  // namespace engine
