// The reward thread: a queue of jobs and one worker.
#include "platform/ads/reward_thread.h"

namespace ads {

// Runs posted jobs one at a time, in order, on a single worker. The destructor sets `stopping_`
// under the lock, wakes the worker and joins it.
RewardThread::RewardThread() : thread_([this] { run(); }) {}

RewardThread::~RewardThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void RewardThread::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void RewardThread::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Empty here means stopping, so queued jobs are run before the worker ends.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Run without the lock, so a job may itself post.
    job();
  }
}

}  // namespace ads
