// A component's video, loaded from the run's advertising network.
#include "platform/ads/rewarded_ads.h"

#include <utility>

namespace ads {

void loadRewardedAd(std::unique_ptr<RewardedAd>& ad, const std::string& adUnitId, RewardHandler onReward,
                    platform::Log& log) {
  const auto n = network();
  if (n == nullptr) {
    log.write("ads: no advertising network");
    return;
  }
  n->Initialize([](const InitializationStatus&) {});
  ad = n->CreateRewardedAd(adUnitId);
  ad->OnUserEarnedReward(std::move(onReward));
  ad->LoadAd(AdRequestBuilder().Build());
}

}  // namespace ads
