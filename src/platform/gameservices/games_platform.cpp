// The one installed game-services platform.
#include "platform/gameservices/games_platform.h"

#include <atomic>

namespace gameservices {

namespace {
std::atomic<GamesPlatform*> installed{nullptr};
}

GamesPlatform* platformInstance() { return installed.load(); }
void install(GamesPlatform* p) { installed.store(p); }

}  // namespace gameservices
