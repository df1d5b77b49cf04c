// The game with both SDK layers over HTTP, against the stand-in on a free loopback port started
// by the test, with a real store in a temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flows/level_flow.h"
#include "platform/ads/http_ads.h"
#include "platform/ads/video_player.h"
#include "platform/gameservices/http_games_platform.h"
#include "platform/online/clients.h"
#include "platform/online/service_endpoint.h"
#include "services/thread_transport.h"
#include "standin/server.h"

namespace servicestest {

class Online {
 public:
  explicit Online(standin::Options options = {}, double adTimeout = 10) : server_(std::move(options)) {
    EXPECT_TRUE(server_.start()) << server_.error();
    open(server_.baseUrl(), adTimeout);
  }
  // Against another address (a port that never answers, or nothing at all).
  Online(const std::string& baseUrl, double adTimeout) : server_(standin::Options{}) { open(baseUrl, adTimeout); }

  leveltest::LevelFlow& flow() { return flow_; }
  gameservices::HttpGamesPlatform& games() { return *games_; }
  ads::HttpAdsNetwork& network() { return *ads_; }
  standin::Server& server() { return server_; }
  ThreadTransport& http() { return *http_; }

  // Frames (and the answers they take in) until `done`, for at most `seconds` of real time.
  template <typename Pred>
  bool pump(Pred done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      flow_.engine().answers()->waitFor(0.002);
      flow_.frame();
    }
    return true;
  }
  bool signIn() {
    games_->Authenticate(nullptr);
    return pump([&] { return games_->IsAuthenticated(); });
  }

 private:
  void open(const std::string& baseUrl, double adTimeout) {
    endpoint_->configure(baseUrl);
    games_ = std::make_shared<gameservices::HttpGamesPlatform>(flow_.engine(), flow_.log(), endpoint_, post(),
                                                               gameservices::HttpGamesSettings{"hxs-lb-points-0001"});
    ads_ = std::make_shared<ads::HttpAdsNetwork>(flow_.engine(), flow_.log(), endpoint_, post(),
                                                 ads::HttpAdsSettings{adTimeout});
    online::Clients clients;
    clients.games = games_;
    clients.ads = ads_;
    clients_ = std::make_shared<const online::Clients>(std::move(clients));
    online::install(clients_);
  }

  // Weakly: work waiting in the queue holds this poster, which must not keep the queue alive.
  platform::MainLoopPost post() {
    return [weak = std::weak_ptr<engine::AnswerQueue>(flow_.engine().answers())](std::function<void()> work) {
      if (auto q = weak.lock()) q->post(std::move(work));
    };
  }

  standin::Server server_;
  leveltest::LevelFlow flow_;
  std::shared_ptr<ThreadTransport> http_ = std::make_shared<ThreadTransport>(flow_.engine().answers());
  std::shared_ptr<platform::ServiceEndpoint> endpoint_ = std::make_shared<platform::ServiceEndpoint>(http_, post());
  std::shared_ptr<gameservices::HttpGamesPlatform> games_;
  std::shared_ptr<ads::HttpAdsNetwork> ads_;
  std::shared_ptr<const online::Clients> clients_;  // the run's, for the components
};

}  // namespace servicestest
