// singinFB: the social sign-in on the "SignUp" screen. The tap logs in through the social SDK, asks
// for the picture and the profile at once, looks the player up in the cloud "users" node, takes the
// record found there or fills the local one with the profile, then greets the player.
#pragma once

#include <optional>
#include <string>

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
  // A tap starts the login; a tap while the browser has the player calls that login off.
  void onTap() override;

  static constexpr const char* kWaitingCaption = "Waiting for the browser\u2026";
  static constexpr const char* kCancelNotice = "Tap again to cancel";
  static constexpr float kWaitingSize = 0.23f;

 private:
  engine::Sequence initialise(engine::Future<bool> done);
  engine::Sequence signIn();
  engine::Sequence pictureStep(engine::Future<social::GraphResult> answer);
  engine::Sequence profileStep(engine::Future<social::GraphResult> answer);
  void say(const std::string& text);
  // The button says the browser has the player, and how to call it off; then back as it was.
  void showWaiting(bool waiting);

  int loginsWaiting_ = 0;  // this screen's logins that wait for the browser
  std::string caption_;    // the button's own text and size, while it says it waits
  float captionSize_ = 0;
  bool captionBold_ = false;
};

}  // namespace signin
