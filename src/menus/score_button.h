// scoreButton: a way back to the menu (it loads "Menu"); it sits on the travel map.
#pragma once

#include "platform/engine/component.h"

namespace menus {

class scoreButton : public engine::Component {
 public:
  void onTap() override;
};

}  // namespace menus
