// topLoader: activation on the first frame, sign-in and the leaderboards screen on a tap.
#include "services/top_loader.h"

#include "platform/engine/world.h"

namespace services {

gameservices::GamesPlatform* topLoader::platform = nullptr;

void topLoader::onStart() {
  if (platform != nullptr) return;
  gameservices::GamesPlatform* p = gameservices::platformInstance();
  if (p == nullptr) return;
  // Takes effect only when no GooglePlayGame has initialised the platform before.
  const auto config = gameservices::ClientConfigurationBuilder().RequestServerAuthCode(false).Build();
  p->DebugLogEnabled(true);
  p->InitializeInstance(config);
  platform = &p->Activate();
}

void topLoader::onTap() {
  gameservices::GamesPlatform* p = platform != nullptr ? platform : gameservices::platformInstance();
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
