// One online service's address, which may be known only after start-up (the stand-in starts
// after the first frame): calls wait until it is known, and fail at once if the service is off.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/service_link.h"

namespace platform {

class ServiceEndpoint final : public HttpTransport {
 public:
  explicit ServiceEndpoint(HttpTransport& inner) : inner_(inner) {}

  // Calls name a path ("/games/signin"); it goes after this address.
  void configure(const std::string& baseUrl);
  // The service is off: waiting and later calls fail with that reason.
  void unavailable(const std::string& reason);

  void send(HttpCall call, std::function<void(HttpReply)> done) override;

 private:
  enum class State { Waiting, On, Off };
  HttpTransport& inner_;
  std::mutex mutex_;
  State state_ = State::Waiting;
  std::string base_;
  std::string reason_;
  std::vector<std::pair<HttpCall, std::function<void(HttpReply)>>> waiting_;
};

}  // namespace platform
