// A service whose address comes late: calls wait for it in order, or fail once the service is off.
#include "platform/online/service_endpoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorder final : platform::HttpTransport {
  void send(platform::HttpCall call, std::function<void(net::HttpResult)> done) override {
    urls.push_back(call.url);
    done(net::HttpResult{200, "{}", {}});
  }
  std::vector<std::string> urls;
};

// The main loop: work posted to it runs when the test says.
struct MainLoop {
  platform::MainLoopPost post() {
    return [this](std::function<void()> work) { queued.push_back(std::move(work)); };
  }
  void run() {
    auto now = std::move(queued);
    queued.clear();
    for (auto& work : now) work();
  }
  std::vector<std::function<void()>> queued;
};

TEST(ServiceEndpoint, CallsWaitForTheAddressThenGoInOrder) {
  auto inner = std::make_shared<Recorder>();
  MainLoop loop;
  platform::ServiceEndpoint endpoint(inner, loop.post());
  std::vector<int> answered;
  endpoint.send({"GET", "/games/signin", "", {}}, [&](net::HttpResult r) { answered.push_back(r.status); });
  endpoint.send({"GET", "/ads/rewarded/u", "", {}}, [&](net::HttpResult r) { answered.push_back(r.status); });
  EXPECT_TRUE(inner->urls.empty());
  EXPECT_TRUE(answered.empty());
  endpoint.configure("http://127.0.0.1:9/");
  EXPECT_EQ(inner->urls,
            (std::vector<std::string>{"http://127.0.0.1:9/games/signin", "http://127.0.0.1:9/ads/rewarded/u"}));
  EXPECT_EQ(answered, (std::vector<int>{200, 200}));
}

TEST(ServiceEndpoint, AServiceThatIsOffFailsWaitingAndLaterCalls) {
  auto inner = std::make_shared<Recorder>();
  MainLoop loop;
  platform::ServiceEndpoint endpoint(inner, loop.post());
  std::vector<std::string> errors;
  auto note = [&](net::HttpResult r) { errors.push_back(std::to_string(r.status) + " " + r.error); };
  endpoint.send({"GET", "/games/signin", "", {}}, note);
  endpoint.unavailable("online services are off");
  endpoint.send({"GET", "/games/signin", "", {}}, note);
  // A caller may count on its call being under way when send returns: the failures come later, on
  // the main loop, as any answer does.
  EXPECT_TRUE(errors.empty());
  loop.run();
  EXPECT_TRUE(inner->urls.empty());
  EXPECT_EQ(errors, (std::vector<std::string>{"0 online services are off", "0 online services are off"}));
}

}  // namespace
