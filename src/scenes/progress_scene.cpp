// The "Progress" scene (to be built).
#include "scenes/scenes.h"
#include "scenes/ui_kit.h"

namespace scenes {

void buildProgress(engine::Engine& e) {
  ui::backdrop(e, "background", ui::image(e, "space", art::spaceBackground));
  ui::label(e, "title", nullptr, "Progress", {0, 0, 0}, 0.5f);
}

}  // namespace scenes
