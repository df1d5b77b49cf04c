// backLogin: back to "Menu".
#include "menus/back_login.h"

#include "platform/engine/engine.h"

namespace menus {

void backLogin::onTap() { engine().loadScene("Menu"); }

}  // namespace menus
