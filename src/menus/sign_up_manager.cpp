// SignUpManager: every visit to the sign-in screen starts signed out.
#include "menus/sign_up_manager.h"

namespace menus {

void SignUpManager::onStart() {
  if (bodyPanel != nullptr) bodyPanel->setActive(true);
  if (loggedPanel != nullptr) loggedPanel->setActive(false);
}

}  // namespace menus
