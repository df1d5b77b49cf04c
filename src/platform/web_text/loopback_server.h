// Serving an HTTP server on loopback, for the sign-in's listener and the stand-in alike: bind
// 127.0.0.1, serve on a thread of its own, and return once it runs. Header only: its includers
// link cpp-httplib themselves (the web build has neither).
#pragma once

#include <httplib.h>

#include <chrono>
#include <thread>

namespace web_text {

// Binds `server` to 127.0.0.1:`port` (0: a free one) and starts `thread` serving it, returning once
// the server runs, so that a stop() right after reaches it (a few milliseconds at most). The port
// bound, or -1 when none could be (no thread is started).
inline int serveOnLoopback(httplib::Server& server, int port, std::thread& thread) {
  const int bound =
      port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) return -1;
  thread = std::thread([&server] { server.listen_after_bind(); });
  for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return bound;
}

}  // namespace web_text
