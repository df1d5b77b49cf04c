// The web client on cpp-httplib: a few workers send the requests, the answers go back through the
// engine's answer queue. Connect and total timeouts, a body cap, http and https only (redirects too,
// at most 3), TLS verified against the system's certificates.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/answers.h"
#include "platform/online/web.h"

namespace httplib {
class Client;
}

namespace online {

// Bytes to pixels; nothing when the bytes are no image or a side is over 4096 px.
using ImageDecoder = std::function<std::optional<engine::Pixmap>(const std::string& bytes)>;

struct WebLimits {
  double connectSeconds = 5;
  double totalSeconds = 20;
  int maxRedirects = 3;
};

class HttplibWeb final : public Web {
 public:
  HttplibWeb(std::shared_ptr<engine::AnswerQueue> answers, ImageDecoder decode, WebLimits limits = {});
  ~HttplibWeb() override;  // cuts what is in flight and joins the workers

  void send(WebRequest request, std::function<void(WebAnswer)> done) override;
  void image(const std::string& url, std::function<void(std::optional<engine::Pixmap>)> done) override;

  // One request to its end, on the calling thread (the workers' job; tests).
  WebAnswer fetch(WebRequest request, std::size_t cap);

 private:
  void work();
  void post(std::function<void()> job);

  std::shared_ptr<engine::AnswerQueue> answers_;
  ImageDecoder decode_;
  WebLimits limits_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::set<httplib::Client*> active_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace online
