// The rewarded-video network over HTTP: a load asks the ads part of hexspin-services (or a real
// server speaking the same) for a house ad of the unit, and show plays it over the game.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/rewarded_ads.h"
#include "platform/engine/fwd.h"
#include "platform/log.h"
#include "platform/online/service_link.h"

namespace ads {

// The transport sends each load's path (/ads/...) to the network's address.
struct HttpAdsSettings {
  double loadTimeoutSeconds = 10;  // a slower answer counts as a failed load
};

// Loads sent and not yet answered, over every HTTP network of the process (scripts wait on it).
int loadsUnderWay();

class HttpAdsNetwork final : public AdsNetwork {
 public:
  // Loads go through `http` while it lasts; once it has gone they fail. The ads made here keep
  // what they need of the network, so they may outlive it.
  HttpAdsNetwork(engine::World& engine, platform::Log& log, std::weak_ptr<platform::HttpTransport> http,
                 platform::MainLoopPost post, HttpAdsSettings settings);
  ~HttpAdsNetwork() override;

  void Initialize(std::function<void(const InitializationStatus&)> done) override;
  std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
  // Ads created for `placement` from now on ask for the network's unit `unitId` (the settings').
  void renameUnit(const std::string& placement, const std::string& unitId);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace ads
