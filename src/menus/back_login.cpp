// backLogin: back to "Menu".
#include "menus/back_login.h"

#include "platform/engine/world.h"

namespace menus {

void backLogin::onTap() { engine().loadScene("Menu"); }

}  // namespace menus
