// The one installed advertising network.
#include "platform/ads/rewarded_ads.h"

#include <atomic>

namespace ads {

namespace {
std::atomic<AdsNetwork*> installed{nullptr};
}

AdsNetwork* network() { return installed.load(); }
void install(AdsNetwork* n) { installed.store(n); }

}  // namespace ads
