// Registers the six scenes by name.
#include "scenes/scenes.h"

#include "scenes/keys.h"

namespace scenes {

void registerAll(engine::Engine& engine) {
  engine.registerScene(kIntro, buildIntro);
  engine.registerScene(kMenu, buildMenu);
  engine.registerScene(kSignUp, buildSignUp);
  engine.registerScene(kSelectLevel, buildSelectLevel);
  engine.registerScene(kGame, buildGame);
  engine.registerScene(kProgress, buildProgress);
  engine.setKeyHandler(pressKey);
}

}  // namespace scenes
