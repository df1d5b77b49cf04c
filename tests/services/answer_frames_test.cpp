// Each answer reaches the game in the frame it comes in: the game-services and ads layers take
// their transport's answers on the main loop as they are, and do not pass them round the queue
// once more.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flows/flow_fixture.h"
#include "platform/ads/http_ads.h"
#include "platform/engine/engine.h"
#include "platform/gameservices/http_games_platform.h"
#include "platform/online/service_link.h"

namespace {

// A transport whose answers the test hands over: each goes into the engine's answer queue, as the
// game's web client's do, and so reaches its caller in the next frame.
class HandTransport final : public platform::HttpTransport {
 public:
  explicit HandTransport(std::shared_ptr<engine::AnswerQueue> answers) : answers_(std::move(answers)) {}
  void send(platform::HttpCall call, std::function<void(net::HttpResult)> done) override {
    paths.push_back(call.url);
    pending_.push_back(std::move(done));
  }
  // The oldest call's answer comes in.
  void answer(net::HttpResult reply) {
    ASSERT_FALSE(pending_.empty());
    auto done = std::move(pending_.front());
    pending_.erase(pending_.begin());
    answers_->post([done = std::move(done), reply = std::move(reply)] { done(reply); });
  }
  std::vector<std::string> paths;

 private:
  std::shared_ptr<engine::AnswerQueue> answers_;
  std::vector<std::function<void(net::HttpResult)>> pending_;
};

platform::MainLoopPost postTo(engine::Engine& e) {
  return [queue = std::weak_ptr<engine::AnswerQueue>(e.answers())](std::function<void()> work) {
    if (auto q = queue.lock()) q->post(std::move(work));
  };
}

TEST(AnswerFrames, ASignInAnswerCountsInTheFrameItComesIn) {
  flowtest::Flow flow;
  auto http = std::make_shared<HandTransport>(flow.engine().answers());
  gameservices::HttpGamesPlatform games(flow.fullEngine(), flow.log(), http, postTo(flow.fullEngine()), {"board"});
  bool heard = false;
  games.Authenticate([&](bool success) { heard = success; });
  ASSERT_EQ(http->paths, (std::vector<std::string>{"/games/signin"}));
  http->answer({200, R"({"player_id":"p1","display_name":"Ada","token":"t0k"})", {}});
  flow.frame();
  EXPECT_TRUE(games.IsAuthenticated());
  EXPECT_TRUE(heard);
  EXPECT_EQ(games.inFlight(), 0);
}

TEST(AnswerFrames, AnAdIsLoadedInTheFrameItsAnswerComesIn) {
  flowtest::Flow flow;
  auto http = std::make_shared<HandTransport>(flow.engine().answers());
  ads::HttpAdsNetwork network(flow.fullEngine(), flow.log(), http, postTo(flow.fullEngine()), {});
  auto ad = network.CreateRewardedAd("unit-a");
  ad->LoadAd({});
  ASSERT_EQ(http->paths, (std::vector<std::string>{"/ads/rewarded/unit-a"}));
  EXPECT_EQ(ads::loadsUnderWay(), 1);
  http->answer({200, R"({"unit":"unit-a","title":"A","seconds":3})", {}});
  flow.frame();
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(ads::loadsUnderWay(), 0);
}

}  // namespace
