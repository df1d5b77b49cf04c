// BlinkingScript: hides `m`, then blinks at a fixed rhythm for as long as the object exists.
#include "decor/blinking_script.h"

#include <algorithm>

namespace decor {

void BlinkingScript::onCreate() {
  if (m) m->scale = {0, 0, 0};
}

void BlinkingScript::onStart() {
  myAnimator = object().get<engine::Animator>();
  if (!myAnimator) return;  // nothing to blink with
  // A clip never counts as shorter than nothing, so the rest between blinks is at least 10 s.
  waitTime = std::max(0.0f, myAnimator->clipLength(anim)) + 10.0f;
  start(Blink(waitTime));
}

engine::Sequence BlinkingScript::Blink(float w) {
  for (;;) {
    co_await engine::wait(w);
    myAnimator->setTrigger("Blink");
  }
}

}  // namespace decor
