// The progress bar's growth.
#include "level/progress_bar.h"

#include "platform/engine/game_object.h"

namespace level {

void progressBar::onCreate() { slider = object().get<engine::Slider>(); }

void progressBar::onFrame(float dt) {
  if (!slider) return;
  const float v = slider->value();
  if (v <= targetProgress && v < 1.0f) slider->setValue(v + fillspeed * dt);
}

void progressBar::IncrementProgress(float newProgress) {
  targetProgress = (slider ? slider->value() : 0.0f) + newProgress;
}

}  // namespace level
