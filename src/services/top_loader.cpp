// topLoader: activation on the first frame, sign-in and the leaderboards screen on a tap.
#include "services/top_loader.h"

#include "platform/engine/world.h"

namespace services {

std::weak_ptr<gameservices::GamesPlatform> topLoader::platform;

void topLoader::onStart() {
  if (!platform.expired()) return;
  const auto p = gameservices::platformInstance();
  if (p == nullptr) return;
  // Takes effect only when no GooglePlayGame has initialised the platform before.
  const auto config = gameservices::ClientConfigurationBuilder().RequestServerAuthCode(false).Build();
  p->DebugLogEnabled(true);
  p->InitializeInstance(config);
  // What activation returns lives as long as the platform it came from.
  platform = std::shared_ptr<gameservices::GamesPlatform>(p, &p->Activate());
}

void topLoader::onTap() {
  auto p = platform.lock();
  if (p == nullptr) p = gameservices::platformInstance();
  if (p == nullptr) {
    engine().log().write("Cannot show leaderboard : not authenticated");
    return;
  }
  p->Authenticate([](bool) {});
  if (p->IsAuthenticated()) {
    p->ShowLeaderboardUI();
    return;
  }
  engine().log().write("Cannot show leaderboard : not authenticated");
  // No screen, but the tap is answered: the platform's banner says where the sign-in stands.
  p->ShowSignInNotice();
}

}  // namespace services
