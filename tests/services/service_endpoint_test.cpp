// A service whose address comes late: calls wait for it in order, or fail once the service is off.
#include "platform/service_endpoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorder final : platform::HttpTransport {
  void send(platform::HttpCall call, std::function<void(platform::HttpReply)> done) override {
    urls.push_back(call.url);
    done(platform::HttpReply{200, "{}", {}});
  }
  std::vector<std::string> urls;
};

TEST(ServiceEndpoint, CallsWaitForTheAddressThenGoInOrder) {
  Recorder inner;
  platform::ServiceEndpoint endpoint(inner);
  std::vector<int> answered;
  endpoint.send({"GET", "/games/signin", "", {}}, [&](platform::HttpReply r) { answered.push_back(r.status); });
  endpoint.send({"GET", "/ads/rewarded/u", "", {}}, [&](platform::HttpReply r) { answered.push_back(r.status); });
  EXPECT_TRUE(inner.urls.empty());
  EXPECT_TRUE(answered.empty());
  endpoint.configure("http://127.0.0.1:9/");
  EXPECT_EQ(inner.urls,
            (std::vector<std::string>{"http://127.0.0.1:9/games/signin", "http://127.0.0.1:9/ads/rewarded/u"}));
  EXPECT_EQ(answered, (std::vector<int>{200, 200}));
}

TEST(ServiceEndpoint, AServiceThatIsOffFailsWaitingAndLaterCalls) {
  Recorder inner;
  platform::ServiceEndpoint endpoint(inner);
  std::vector<std::string> errors;
  auto note = [&](platform::HttpReply r) { errors.push_back(std::to_string(r.status) + " " + r.error); };
  endpoint.send({"GET", "/games/signin", "", {}}, note);
  endpoint.unavailable("online services are off");
  endpoint.send({"GET", "/games/signin", "", {}}, note);
  EXPECT_TRUE(inner.urls.empty());
  EXPECT_EQ(errors, (std::vector<std::string>{"0 online services are off", "0 online services are off"}));
}

}  // namespace
