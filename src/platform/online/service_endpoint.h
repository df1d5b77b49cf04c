// One online service's address, which may be known only after start-up (the stand-in starts
// after the first frame): calls wait until it is known, and fail if the service is off.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/online/service_link.h"

namespace platform {

class ServiceEndpoint final : public HttpTransport {
 public:
  // Calls go on through `inner`, which it keeps; the failures it makes itself reach the main loop
  // through `post`, as every answer does.
  ServiceEndpoint(std::shared_ptr<HttpTransport> inner, MainLoopPost post)
      : inner_(std::move(inner)), post_(std::move(post)) {}

  // Calls name a path ("/games/signin"); it goes after this address.
  void configure(const std::string& baseUrl);
  // The service is off: waiting and later calls fail with that reason.
  void unavailable(const std::string& reason);

  void send(HttpCall call, std::function<void(net::HttpResult)> done) override;

 private:
  using Waiting = std::pair<HttpCall, std::function<void(net::HttpResult)>>;
  void fail(std::function<void(net::HttpResult)> done, const std::string& reason);

  enum class State { Waiting, On, Off };
  std::shared_ptr<HttpTransport> inner_;
  MainLoopPost post_;
  std::mutex mutex_;
  State state_ = State::Waiting;
  std::string base_;
  std::string reason_;
  std::vector<Waiting> waiting_;
};

}  // namespace platform
