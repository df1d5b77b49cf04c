// An HTTP transport for tests: each call on a thread of its own (cpp-httplib), joined at the end,
// its answer handed to the main loop through the engine's answer queue, as the game's web client does.
#pragma once

#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/answers.h"
#include "platform/online/service_link.h"

namespace servicestest {

class ThreadTransport final : public platform::HttpTransport {
 public:
  // Answers that come once the queue has gone are dropped.
  explicit ThreadTransport(const std::shared_ptr<engine::AnswerQueue>& answers) : answers_(answers) {}
  ~ThreadTransport() override { join(); }
  void send(platform::HttpCall call, std::function<void(net::HttpResult)> done) override {
    std::lock_guard lock(mutex_);
    threads_.emplace_back([answers = answers_, call = std::move(call), done = std::move(done)]() mutable {
      auto reply = perform(call);
      if (auto queue = answers.lock())
        queue->post([done = std::move(done), reply = std::move(reply)]() mutable { done(std::move(reply)); });
    });
  }
  void join() {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(threads_);
    }
    for (auto& t : threads) t.join();
  }

 private:
  static net::HttpResult perform(const platform::HttpCall& call) {
    // http://127.0.0.1:PORT/path
    const std::string prefix = "http://127.0.0.1:";
    net::HttpResult reply;
    if (call.url.rfind(prefix, 0) != 0) {
      reply.error = "only loopback in tests";
      return reply;
    }
    const std::size_t slash = call.url.find('/', prefix.size());
    const int port = std::stoi(call.url.substr(prefix.size(), slash - prefix.size()));
    const std::string path = slash == std::string::npos ? "/" : call.url.substr(slash);
    httplib::Client client("127.0.0.1", port);
    // The game's own transport bounds every request; this one stops at 10 s, longer than any test waits.
    client.set_connection_timeout(10, 0);
    client.set_read_timeout(10, 0);
    httplib::Headers headers(call.headers.begin(), call.headers.end());
    auto res =
        call.method == "POST" ? client.Post(path, headers, call.body, "application/json") : client.Get(path, headers);
    if (!res) {
      reply.error = httplib::to_string(res.error());
      return reply;
    }
    reply.status = res->status;
    reply.body = res->body;
    return reply;
  }
  std::weak_ptr<engine::AnswerQueue> answers_;
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

}  // namespace servicestest
