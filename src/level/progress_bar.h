// The progress bar of the five patterns: grows towards its target at a steady speed.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/widgets.h"

namespace level {

class progressBar : public engine::Component {
 public:
  engine::Slider* slider = nullptr;  // the slider on the same object, taken at creation; 0..1
  float fillspeed = 0.5f;            // growth per second
  float targetProgress = 0;          // the value the bar grows towards

  void onCreate() override;
  // While the value is not above the target it grows by fillspeed x frame time, so it may pass
  // the target by up to one frame's growth (and grows one step at the start, where both are 0).
  void onFrame(float dt) override;
  // The new target is the bar's value at this moment plus `newProgress`.
  // The fill is drawn no further than the sum of the increments (the notches), though the value
  // passes it.
  void IncrementProgress(float newProgress);

 private:
  float drawnTarget_ = 0;
};

}  // namespace level
