// The one installed advertising network, and a component's video loaded from it.
#include "platform/ads/rewarded_ads.h"

#include <atomic>
#include <utility>

namespace ads {

namespace {
// Keeps the installed network in an atomic pointer it does not own, and starts a component's ad on
// it.
std::atomic<AdsNetwork*> installed{nullptr};
}

AdsNetwork* network() { return installed.load(); }
void install(AdsNetwork* n) { installed.store(n); }

void loadRewardedAd(std::unique_ptr<RewardedAd>& ad, const std::string& adUnitId, RewardHandler onReward,
                    platform::Log& log) {
  AdsNetwork* n = network();
  if (n == nullptr) {
    log.write("ads: no advertising network");
    return;
  }
  n->Initialize([](const InitializationStatus&) {});
  // Replaces, and so destroys, any earlier ad in `ad`.
  ad = n->CreateRewardedAd(adUnitId);
  // Subscribed before loading, so no reward can precede its handler.
  ad->OnUserEarnedReward(std::move(onReward));
  ad->LoadAd(AdRequestBuilder().Build());
}

}  // namespace ads
