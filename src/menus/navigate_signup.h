// The menu's sign-in button: opens the scene named in `scene` ("SignUp" unless set), silently.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace menus {

class NavigateSignup : public engine::Component {
 public:
  std::string scene = "SignUp";

  void onTap() override;
};

}  // namespace menus
