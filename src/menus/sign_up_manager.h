// The sign-in screen's starting state: the sign-in panel shown, the greeting panel hidden.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace menus {

class SignUpManager : public engine::Component {
 public:
  engine::GameObject* bodyPanel = nullptr;
  engine::GameObject* loggedPanel = nullptr;

  void onStart() override;
};

}  // namespace menus
