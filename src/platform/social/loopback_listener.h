// The game's end of the loopback redirect: a small HTTP server on 127.0.0.1 that waits for the
// browser to bring back the authorization answer.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace social {

class LoopbackListener {
 public:
  using Query = std::map<std::string, std::string>;
  LoopbackListener();
  ~LoopbackListener();  // stops
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // Listens on a free port of 127.0.0.1. The first visit to /callback whose `state` matches calls
  // `arrived` with its query, once, on the listener's thread; a visit with another state is turned
  // away and the wait goes on. False when no port could be bound.
  bool start(const std::string& state, std::function<void(Query)> arrived);
  // The address the authorization page redirects to.
  std::string redirectUri() const;
  // Stops listening and joins the thread; safe from the main loop at any time, and twice.
  void stop();

 private:
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace social
