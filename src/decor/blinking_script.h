// BlinkingScript: fires the "Blink" trigger of its object's animator every clip length + 10 s.
#pragma once

#include <string>

#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace decor {

// `m` is hidden by scaling it to zero when the object is created; the blink animation (scene
// data) shows it for a moment. `anim` names the animator state that is the blink clip: only its
// length is used.
class BlinkingScript : public engine::Cloneable<BlinkingScript> {
 public:
  engine::GameObject* m = nullptr;
  std::string anim = "Blink";
  engine::Animator* myAnimator = nullptr;
  float waitTime = 0;

  void onCreate() override;
  void onStart() override;

 private:
  engine::Sequence Blink(float w);
};

}  // namespace decor
