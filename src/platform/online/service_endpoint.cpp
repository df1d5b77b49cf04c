// ServiceEndpoint: the calls held until the address is known, then sent in order.
#include "platform/online/service_endpoint.h"

namespace platform {

void ServiceEndpoint::configure(const std::string& baseUrl) {
  std::vector<Waiting> held;
  {
    std::lock_guard lock(mutex_);
    state_ = State::On;
    // Trailing slashes go because call paths start with one: a base ending in "/v1/" and the path
    // "/games/signin" join as "/v1/games/signin".
    base_ = baseUrl;
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
    held.swap(waiting_);
  }
  // Held calls go out in the order they came, after the lock is released: send() takes the same
  // non-recursive mutex and would deadlock under it.
  for (auto& [call, done] : held) send(std::move(call), std::move(done));
}

void ServiceEndpoint::unavailable(const std::string& reason) {
  std::vector<Waiting> held;
  {
    std::lock_guard lock(mutex_);
    state_ = State::Off;
    reason_ = reason;
    held.swap(waiting_);
  }
  for (auto& [call, done] : held) fail(std::move(done), reason);
}

void ServiceEndpoint::fail(std::function<void(net::HttpResult)> done, const std::string& reason) {
  // Status 0 with an empty body marks an answer no server gave. Posting it keeps `done` from
  // running inside send().
  post_([done = std::move(done), reason] { done(net::HttpResult{0, {}, reason}); });
}

void ServiceEndpoint::send(HttpCall call, std::function<void(net::HttpResult)> done) {
  std::unique_lock lock(mutex_);
  switch (state_) {
    case State::Waiting:
      waiting_.emplace_back(std::move(call), std::move(done));
      return;
    case State::Off: {
      const std::string reason = reason_;
      lock.unlock();
      fail(std::move(done), reason);
      return;
    }
    case State::On:
      call.url = base_ + call.url;
      lock.unlock();
      inner_->send(std::move(call), std::move(done));
      return;
  }
}

}  // namespace platform
