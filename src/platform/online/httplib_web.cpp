// Requests on a small pool of workers; each answer is handed to the main loop.
#include "platform/online/httplib_web.h"

#include <httplib.h>

#include <chrono>

namespace online {
namespace {

// Runs web requests on up to four threads and hands each answer to the engine's queue. send and
// image wrap a request in a job; post queues it and starts a thread if needed, work takes jobs in
// order, and fetch does the transfer on that thread. The callback is then posted to the queue, not
// called by the worker. mutex_ guards the jobs, the clients in flight, the thread list and the
// stop flag, and the destructor sets that flag before it joins the threads.
constexpr int kWorkers = 4;
constexpr const char* kCaFile = "/etc/ssl/certs/ca-certificates.crt";

struct Address {
  std::string origin;  // scheme://host[:port]
  std::string target;  // path and query
};

// Only http and https addresses are followed.
std::optional<Address> split(const std::string& url) {
  std::size_t start = 0;
  if (url.rfind("http://", 0) == 0) {
    start = 7;
  } else if (url.rfind("https://", 0) == 0) {
    start = 8;
  } else {
    return std::nullopt;
  }
  const std::size_t slash = url.find('/', start);
  if (slash == start) return std::nullopt;
  Address a;
  a.origin = url.substr(0, slash);
  a.target = slash == std::string::npos ? "/" : url.substr(slash);
  if (a.origin.find_first_of("?#@ ") != std::string::npos) return std::nullopt;
  return a;
}

}  // namespace

HttplibWeb::HttplibWeb(std::shared_ptr<engine::AnswerQueue> answers, ImageDecoder decode, WebLimits limits)
    : answers_(std::move(answers)), decode_(std::move(decode)), limits_(limits) {}

HttplibWeb::~HttplibWeb() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    // fetch erases its client under this same lock before destroying it, so each pointer here
    // still names a live client.
    for (auto* c : active_) c->stop();
  }
  wake_.notify_all();
  // Joined after the lock is released, because a worker must take mutex_ again before it can end.
  for (auto& t : workers_) t.join();
}

void HttplibWeb::post(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  jobs_.push_back(std::move(job));
  // With one thread busy on one request, a new job makes 1 < 1 + 1 and a second thread starts;
  // with that thread idle, 1 < 1 + 0 fails and it takes the job itself.
  if (workers_.size() < kWorkers && workers_.size() < jobs_.size() + active_.size()) {
    workers_.emplace_back([this] { work(); });
  }
  wake_.notify_one();
}

void HttplibWeb::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    // The job runs unlocked: fetch takes mutex_ itself, and other threads must be able to post
    // meanwhile.
    lock.unlock();
    job();
    lock.lock();
  }
}

void HttplibWeb::send(WebRequest request, std::function<void(WebAnswer)> done) {
  auto [promise, future] = engine::makeAnswer<int>(answers_);  // keeps the run waiting for the answer
  // std::function needs a callable that can be copied, and a shared_ptr capture can be, whatever
  // Promise itself allows.
  auto keep = std::make_shared<engine::Promise<int>>(std::move(promise));
  (void)future;
  auto queue = answers_;
  post([this, request = std::move(request), done = std::move(done), queue, keep]() mutable {
    auto answer = std::make_shared<WebAnswer>(fetch(std::move(request), kJsonCap));
    queue->post([done = std::move(done), answer] { done(std::move(*answer)); });
  });
}

void HttplibWeb::image(const std::string& url, std::function<void(std::optional<engine::Pixmap>)> done) {
  auto [promise, future] = engine::makeAnswer<int>(answers_);
  auto keep = std::make_shared<engine::Promise<int>>(std::move(promise));
  (void)future;
  auto queue = answers_;
  post([this, url, done = std::move(done), queue, keep]() mutable {
    WebRequest request;
    request.url = url;
    const WebAnswer answer = fetch(std::move(request), kImageCap);
    auto picture = std::make_shared<std::optional<engine::Pixmap>>();
    // On a failure, an error status or a missing decoder the picture stays empty, and done still
    // runs.
    if (answer.ok() && decode_) *picture = decode_(answer.body);
    queue->post([done = std::move(done), picture] { done(std::move(*picture)); });
  });
}

// Follows redirects itself with a new client for each hop, so split checks every address and one
// deadline covers them all. Failures return status 0 and an error text.
WebAnswer HttplibWeb::fetch(WebRequest request, std::size_t cap) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(limits_.totalSeconds);
  for (int redirects = 0;; ++redirects) {
    const auto address = split(request.url);
    if (!address) return {0, {}, "only http and https addresses are fetched"};
    httplib::Client client(address->origin);
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (left <= 0) return {0, {}, "timed out"};
    const auto micros = [](double s) { return std::chrono::microseconds(static_cast<long long>(s * 1e6)); };
    // With limits of 5 and 20 seconds and 17 already spent, the connection gets min(5, 3) = 3
    // seconds.
    client.set_connection_timeout(micros(std::min(limits_.connectSeconds, left)));
    client.set_read_timeout(micros(left));
    client.set_write_timeout(micros(left));
    client.set_follow_location(false);
    client.enable_server_certificate_verification(true);
    client.set_ca_cert_path(kCaFile);
    {
      std::lock_guard lock(mutex_);
      // Checking the flag and registering under one lock means the destructor either finds this
      // client or has already made this check fail.
      if (stopping_) return {0, {}, "cancelled"};
      active_.insert(&client);
    }
    httplib::Request req;
    req.method = request.method;
    req.path = address->target;
    for (const auto& [k, v] : request.headers) req.headers.emplace(k, v);
    if (!request.body.empty() || request.method == "POST") {
      req.body = request.body;
      req.headers.emplace("Content-Type",
                          request.contentType.empty() ? "application/octet-stream" : request.contentType);
    }
    std::string body;
    bool overCap = false, late = false;
    // Returning false ends the transfer. The deadline is tested here too, since the read timeout
    // restarts with each read and a slow trickle would never trip it. A body of exactly cap bytes
    // still passes.
    req.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
      if (Clock::now() > deadline) return !(late = true);
      if (body.size() + size > cap) return !(overCap = true);
      body.append(data, size);
      return true;
    };
    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    const bool sent = client.send(req, res, error);
    {
      std::lock_guard lock(mutex_);
      active_.erase(&client);
    }
    // Tested before sent, because a receiver that returns false makes send fail as well and the
    // general text would hide the reason.
    if (overCap) return {0, {}, "the answer is over the size cap"};
    if (late || Clock::now() > deadline) return {0, {}, "timed out"};
    if (!sent) return {0, {}, "request failed: " + httplib::to_string(error)};
    if (res.status >= 300 && res.status < 400 && res.has_header("Location")) {
      // With a maximum of 3, hops 0, 1 and 2 are followed and the fourth redirect ends here.
      if (redirects >= limits_.maxRedirects) return {0, {}, "too many redirects"};
      std::string location = res.get_header_value("Location");
      if (!location.empty() && location[0] == '/') location = address->origin + location;
      request.url = location;
      // Both are changed because a leftover body would be sent even with GET; other redirects
      // repeat the method and body.
      if (res.status == 303) {
        request.method = "GET";
        request.body.clear();
      }
      continue;
    }
    return {res.status, std::move(body), {}};
  }
}

}  // namespace online
