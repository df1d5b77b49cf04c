// What the game-services and ads layers need of the outside: HTTP calls whose answers come back on
// the main loop, and a way to run their own later callbacks there.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http_result.h"

namespace platform {

struct HttpCall {
  std::string method = "GET";
  std::string url;
  std::string body;  // sent as application/json when not empty
  std::vector<std::pair<std::string, std::string>> headers;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Sends in the background; `done` runs once, on the main loop, never before send returns.
  virtual void send(HttpCall call, std::function<void(net::HttpResult)> done) = 0;
};

// Runs work on the main loop, between frames; callable from any thread.
using MainLoopPost = std::function<void(std::function<void()>)>;

}  // namespace platform
