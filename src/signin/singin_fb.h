// singinFB: the social sign-in on the "SignUp" screen. The tap logs in through the social SDK, asks
// for the picture and the profile at once, looks the player up in the cloud "users" node, takes the
// record found there or fills the local one with the profile, then greets the player.
#pragma once

#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/social/social_sdk.h"
#include "profile/user.h"

namespace signin {

class singinFB : public engine::Component {
 public:
  std::optional<profile::User> user;         // none until the cloud lookup has ended
  engine::GameObject* name = nullptr;        // the greeting label
  engine::GameObject* fullName = nullptr;    // the full name label
  engine::GameObject* profilePic = nullptr;  // carries the LoadProfile that shows the picture
  engine::GameObject* bodyPanel = nullptr;
  engine::GameObject* loggedPanel = nullptr;
  // A short line under the button when sign-in cannot start (no service, no browser); optional.
  engine::GameObject* notice = nullptr;

  ~singinFB() override;
  void onCreate() override;
  void onTap() override;

 private:
  engine::Sequence initialise(engine::Future<bool> done);
  engine::Sequence signIn();
  engine::Sequence pictureStep(engine::Future<social::GraphResult> answer);
  engine::Sequence profileStep(engine::Future<social::GraphResult> answer);
  void say(const std::string& text);

  int loginsWaiting_ = 0;  // this screen's logins that wait for the browser (a new tap ends the last)
};

}  // namespace signin
