// NextGame: click, then the planet map.
#include "menus/next_game.h"

#include "menus/click.h"
#include "platform/engine/world.h"

namespace menus {

void NextGame::onTap() {
  playClick(audio);
  engine().loadScene("SelectLevel");
}

}  // namespace menus
