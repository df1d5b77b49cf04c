// The progress bar's growth.
#include "level/progress_bar.h"

#include "platform/engine/game_object.h"

namespace level {

void progressBar::onCreate() { slider = object().get<engine::Slider>(); }

void progressBar::onFrame(float dt) {
  if (!slider) return;
  // The value grows past its target by up to a frame's step, and is compared as it is; the
  // fill is drawn no further than the increments add up to, so it stops on its notch.
  slider->setDrawnLimit(drawnTarget_);
  const float v = slider->value();
  if (v <= targetProgress && v < 1.0f) slider->setValue(v + fillspeed * dt);
}

void progressBar::IncrementProgress(float newProgress) {
  targetProgress = (slider ? slider->value() : 0.0f) + newProgress;
  drawnTarget_ += newProgress;
}

}  // namespace level
