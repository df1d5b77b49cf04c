// Work on other threads for drawing and synthesis: a few threads that take jobs in turn, and a
// helper that runs a batch of tasks on several threads at once and returns when all are done.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// How many threads a batch of work may use at once, the caller's included: the machine's cores,
// at least 1 and at most `cap`.
int parallelism(int cap = 8);

// Runs task(0) … task(count - 1), spread over up to `threads` threads (the calling thread is one
// of them), and returns when every task has ended. Tasks must not touch each other's data.
void runTogether(std::size_t count, const std::function<void(std::size_t)>& task, int threads = parallelism());

// A few threads that run jobs in the order they were posted; the threads start with the first
// job. While held, posted jobs wait. Going away drops the jobs not begun and waits for the ones
// running.
class Workers {
 public:
  explicit Workers(int threads);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  void post(std::function<void()> job);
  // Posted jobs wait until release() (e.g. until the first frame is up).
  void hold();
  void release();
  // Jobs posted and not yet begun.
  std::size_t waiting() const;
  // Returns once no job runs and none waits to (or those waiting are held).
  void waitIdle() const;

 private:
  void run();

  const int threads_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  mutable std::condition_variable idle_;
  int busy_ = 0;  // jobs running
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> running_;
  bool held_ = false;
  bool stopping_ = false;
};

}  // namespace engine
