// scoreButton: load "Menu".
#include "menus/score_button.h"

#include "platform/engine/world.h"

namespace menus {

void scoreButton::onTap() { engine().loadScene("Menu"); }

}  // namespace menus
