// topLoader: the leaderboard button. It activates the platform on its first frame and, on a tap,
// signs the player in and shows the leaderboards screen when signed in.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/gameservices/games_platform.h"

namespace services {

class topLoader : public engine::Component {
 public:
  // The activated platform, shared by the class; set by the first topLoader that starts. A handle
  // that reads as none once the platform has gone (the run that made it ended).
  static std::weak_ptr<gameservices::GamesPlatform> platform;

  void onStart() override;
  void onTap() override;
};

}  // namespace services
