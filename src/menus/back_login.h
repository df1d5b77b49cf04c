// The sign-in screen's way back to the main menu.
#pragma once

#include "platform/engine/component.h"

namespace menus {

class backLogin : public engine::Component {
 public:
  void onTap() override;
};

}  // namespace menus
