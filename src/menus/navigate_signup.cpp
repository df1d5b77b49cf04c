// NavigateSignup: load the sign-in screen.
#include "menus/navigate_signup.h"

#include "platform/engine/world.h"

namespace menus {

void NavigateSignup::onTap() { engine().loadScene(scene); }

}  // namespace menus
