// The online clients of a run belong to one owner: the components' lookups and the leaderboard
// button's platform read none once it has gone, a new run's clients are found without anyone
// clearing the old ones, and an ad that outlives its network and transport fails its load cleanly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "flows/flow_fixture.h"
#include "platform/ads/http_ads.h"
#include "platform/online/clients.h"
#include "platform/online/online_services.h"
#include "services/fake_sdks.h"
#include "services/top_loader.h"

namespace {

using servicestest::FakeGames;

// A web client that never answers and a browser that never opens: only the lifetimes matter here.
class SilentWeb final : public online::Web {
 public:
  void send(online::WebRequest, std::function<void(net::HttpResult)>) override {}
  void image(const std::string&, std::function<void(net::PictureResult)>) override {}
};
class NoBrowser final : public social::Browser {
 public:
  bool open(const std::string&) override { return false; }
};

TEST(RunClients, TheLookupsReadTheOwnersClientsAndNoneOnceItHasGone) {
  flowtest::Flow flow;
  auto owner = std::make_unique<online::OnlineServices>(flow.engine(), std::make_unique<SilentWeb>(),
                                                        std::make_unique<NoBrowser>(), flow.log(), "board");
  EXPECT_EQ(social::instance().get(), &owner->sdk());
  EXPECT_EQ(online::webInstance().get(), &owner->web());
  EXPECT_EQ(gameservices::platformInstance().get(), &owner->games());
  EXPECT_EQ(ads::network().get(), &owner->network());
  EXPECT_NE(cloud::instance(), nullptr);
  owner.reset();
  EXPECT_EQ(social::instance(), nullptr);
  EXPECT_EQ(online::webInstance(), nullptr);
  EXPECT_EQ(cloud::instance(), nullptr);
  EXPECT_EQ(gameservices::platformInstance(), nullptr);
  EXPECT_EQ(ads::network(), nullptr);
}

TEST(RunClients, ANewRunsButtonActivatesTheNewPlatformWithNothingClearedByHand) {
  for (int run = 0; run < 2; ++run) {
    flowtest::Flow flow;
    FakeGames games(flow.log());
    flow.launch();
    flow.frames(2);
    EXPECT_EQ(services::topLoader::platform.lock().get(), &games) << "run " << run;
    EXPECT_TRUE(games.debugLog) << "the button of run " << run << " set its platform up";
    EXPECT_EQ(games.activations, 2) << "GooglePlayGame and the button, run " << run;
  }
  EXPECT_TRUE(services::topLoader::platform.expired()) << "the last run's platform has gone";
}

TEST(RunClients, AnAdThatOutlivesItsNetworkAndTransportFailsItsLoad) {
  flowtest::Flow flow;
  auto transport = std::make_shared<platform::ServiceEndpoint>(
      std::shared_ptr<platform::HttpTransport>(),
      [&flow](std::function<void()> work) { flow.engine().answers()->post(std::move(work)); });
  auto network = std::make_unique<ads::HttpAdsNetwork>(
      flow.engine(), flow.log(), transport,
      [&flow](std::function<void()> work) { flow.engine().answers()->post(std::move(work)); }, ads::HttpAdsSettings{});
  auto ad = network->CreateRewardedAd("unit-a");
  network.reset();
  transport.reset();
  ad->LoadAd({});
  flow.frame();
  EXPECT_EQ(ad->state(), ads::AdState::Failed);
  EXPECT_TRUE(flow.log().contains("ads: the video for unit-a failed to load: the ads have gone"));
  EXPECT_EQ(ads::loadsUnderWay(), 0);
}

}  // namespace
