// What the online SDK layers need of the outside: HTTP calls answered on another thread, and a way
// to hand their answers to the main loop.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpCall {
  std::string method = "GET";
  std::string url;
  std::string body;  // sent as application/json when not empty
  std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpReply {
  int status = 0;  // 0: no answer (see error)
  std::string body;
  std::string error;  // why there is no usable answer (none came, or it was cut short); never holds a token
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Sends in the background; `done` runs once, on a thread of the transport.
  virtual void send(HttpCall call, std::function<void(HttpReply)> done) = 0;
};

// Runs work on the main loop, between frames; callable from any thread.
using MainLoopPost = std::function<void(std::function<void()>)>;

}  // namespace platform
