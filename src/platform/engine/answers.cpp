// The answer queue: a locked list of work, and a wake-up for the loop that sleeps on events.
#include "platform/engine/answers.h"

#include <chrono>

namespace engine {

void AnswerQueue::post(Work work) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(work));
  posted_.notify_all();
  if (wake_) wake_();
}

void AnswerQueue::setWake(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

std::vector<AnswerQueue::Work> AnswerQueue::take() {
  std::lock_guard lock(mutex_);
  return std::exchange(items_, {});
}

bool AnswerQueue::empty() const {
  std::lock_guard lock(mutex_);
  return items_.empty();
}

bool AnswerQueue::waitFor(double seconds) {
  std::unique_lock lock(mutex_);
  posted_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !items_.empty(); });
  return !items_.empty();
}

}  // namespace engine
