// Registers the six scenes by name.
#include "scenes/scenes.h"

#include "platform/engine/engine.h"
#include "scenes/key_bindings.h"
#include "scenes/screen_title.h"
#include "scenes/ui_kit.h"

namespace scenes {

void registerAll(engine::Engine& engine) {
  // Each screen names itself in the window's title once it is built.
  auto titled = [](const char* name, void (*build)(engine::World&)) {
    return [name, build](engine::Engine& e) {
      build(e);
      // A change of screen fades in; the first screen of a run is there at once.
      if (e.time().frameCount > 0) ui::addSceneFade(e);
      e.setTitle(screenTitle(name, e.store()));
    };
  };
  engine.registerScene(kIntro, titled(kIntro, buildIntro));
  engine.registerScene(kMenu, titled(kMenu, buildMenu));
  engine.registerScene(kSignUp, titled(kSignUp, buildSignUp));
  engine.registerScene(kSelectLevel, titled(kSelectLevel, buildSelectLevel));
  engine.registerScene(kGame, titled(kGame, buildGame));
  engine.registerScene(kProgress, titled(kProgress, buildProgress));
  engine.setKeyHandler(pressKey);
}

}  // namespace scenes
