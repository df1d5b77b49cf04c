// The menu's leaderboard button: reloads "Menu"; the leaderboard screen joins it with game services.
#pragma once

#include "platform/engine/component.h"

namespace menus {

class scoreButton : public engine::Component {
 public:
  void onTap() override;
};

}  // namespace menus
