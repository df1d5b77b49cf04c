// GoHome: click, then load the scene it names.
#include "menus/go_home.h"

#include "menus/click.h"
#include "platform/engine/world.h"

namespace menus {

void GoHome::onTap() {
  playClick(audio);
  engine().loadScene(scene);
}

}  // namespace menus
