// The intro sequence: the animation's length, then the sound for 2.8 s, then "HasIntro" and the map.
#include "menus/intro_script.h"

#include "platform/engine/animator.h"
#include "platform/engine/world.h"
#include "platform/log.h"
#include "platform/store/store.h"
#include "profile/keys.h"

namespace menus {

namespace {
constexpr double kSoundSeconds = 2.8;
}

void introScript::onCreate() {
  const auto* animator = object().get<engine::Animator>();
  start(playIntro(animator != nullptr ? animator->currentLength() : 0.0f));
}

engine::Sequence introScript::playIntro(float animationLength) {
  co_await engine::wait(animationLength);
  if (audioSource != nullptr) audioSource->play();
  co_await engine::wait(kSoundSeconds);
  // Not kept, the intro only plays once more next time: the map still opens.
  if (!engine().store().set(profile::keys::kHasIntro, 1))
    engine().log().write("intro: \"HasIntro\" could not be stored; the intro will play again");
  engine().loadScene("SelectLevel");
}

}  // namespace menus
