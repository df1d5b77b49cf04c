// Answers from other threads: one queue the main loop drains once a frame, and awaitable futures.
//
//   auto [promise, future] = engine::makeAnswer<Reply>(engine().answers());
//   worker.run([p = std::move(promise)]() mutable { p.set(fetch()); });   // any thread
//   Reply r = co_await future;   // inside a component's sequence; resumes in a later frame
//
// An answer whose sequence has ended (stopped, or its object removed) is dropped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/sequence.h"

namespace engine {

// Work handed to the main loop. Posting is safe from any thread; the engine runs what was posted
// in the answers phase of the next frame (see engine.h for the frame order).
class AnswerQueue {
 public:
  using Work = std::function<void()>;

  void post(Work work);
  // Called (under the queue's lock) after every post, from the posting thread: the window loop
  // sets it to wake its wait for events. nullptr removes it; on return no call is in progress.
  void setWake(std::function<void()> wake);
  // Everything posted so far, in order; main thread.
  std::vector<Work> take();
  bool empty() const;

  // Answers promised and not yet given (producers still at work).
  int outstanding() const { return outstanding_.load(); }
  // Blocks until something is posted or `seconds` pass; true if something is queued.
  bool waitFor(double seconds);

 private:
  template <typename T>
  friend class Promise;
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<Work> items_;
  std::function<void()> wake_;
  std::atomic<int> outstanding_{0};
};

namespace detail {
// Resumes a sequence that awaited an answer, unless it has ended since; main thread.
void resumeAwaiting(Sequence::Handle h);
// Ends the sequence that awaited an answer that will never come; main thread.
void endAwaiting(Sequence::Handle h);

template <typename T>
struct AnswerState {
  std::optional<T> value;
  bool broken = false;     // the promise went without an answer
  bool abandoned = false;  // the future went: nobody waits any more
  Sequence::Handle waiter;
};
}  // namespace detail

// The giving side. Move it to the thread that works out the answer; set() once from there.
template <typename T>
class Promise {
 public:
  Promise(std::shared_ptr<AnswerQueue> queue, std::shared_ptr<detail::AnswerState<T>> state)
      : queue_(std::move(queue)), state_(std::move(state)) {
    if (queue_) ++queue_->outstanding_;
  }
  Promise(Promise&& o) noexcept : queue_(std::move(o.queue_)), state_(std::move(o.state_)) {}
  Promise& operator=(Promise&& o) noexcept {
    if (this != &o) {
      abandon();
      queue_ = std::move(o.queue_);
      state_ = std::move(o.state_);
    }
    return *this;
  }
  Promise(const Promise&) = delete;
  Promise& operator=(const Promise&) = delete;
  // A promise that goes unset ends the sequence awaiting it: no answer will come.
  ~Promise() { abandon(); }

  // Hands the answer to the main loop; any thread. Later calls do nothing.
  void set(T value) {
    if (!queue_) return;
    auto box = std::make_shared<T>(std::move(value));
    auto state = std::move(state_);
    auto queue = std::move(queue_);
    queue->post([state, box] {
      if (state->abandoned) return;
      state->value = std::move(*box);
      if (auto h = std::exchange(state->waiter, {})) detail::resumeAwaiting(h);
    });
    --queue->outstanding_;
  }

 private:
  void abandon() {
    if (!queue_) return;
    auto state = std::move(state_);
    auto queue = std::move(queue_);
    queue->post([state] {
      state->broken = true;
      if (auto h = std::exchange(state->waiter, {})) detail::endAwaiting(h);
    });
    --queue->outstanding_;
  }
  std::shared_ptr<AnswerQueue> queue_;
  std::shared_ptr<detail::AnswerState<T>> state_;
};

// The waiting side; main thread only. `co_await future` inside a sequence gives the answer, once.
template <typename T>
class [[nodiscard("a Future is how the answer arrives")]] Future {
 public:
  explicit Future(std::shared_ptr<detail::AnswerState<T>> state) : state_(std::move(state)) {}
  Future(Future && o) noexcept = default;
  Future& operator=(Future&& o) noexcept {
    if (this != &o) {
      drop();
      state_ = std::move(o.state_);
    }
    return *this;
  }
  Future(const Future&) = delete;
  Future& operator=(const Future&) = delete;
  ~Future() { drop(); }

  // The answer has arrived on the main loop (it is taken by the co_await).
  bool ready() const { return state_ && state_->value.has_value(); }

  bool await_ready() const noexcept { return ready(); }
  void await_suspend(Sequence::Handle h) { state_->waiter = h; }
  T await_resume() { return std::move(*state_->value); }

 private:
  void drop() {
    if (!state_) return;
    state_->abandoned = true;
    state_->waiter = {};
    state_.reset();
  }
  std::shared_ptr<detail::AnswerState<T>> state_;
};

template <typename T>
std::pair<Promise<T>, Future<T>> makeAnswer(std::shared_ptr<AnswerQueue> queue) {
  auto state = std::make_shared<detail::AnswerState<T>>();
  return {Promise<T>(std::move(queue), state), Future<T>(state)};
}

}  // namespace engine
