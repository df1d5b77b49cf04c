// The advertising layer's own thread: reward events are raised here, outside the frame calls, as
// a network's SDK raises them.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ads {

class RewardThread {
 public:
  RewardThread();
  ~RewardThread();  // runs what is queued, then joins
  RewardThread(const RewardThread&) = delete;
  RewardThread& operator=(const RewardThread&) = delete;

  void post(std::function<void()> job);

 private:
  void run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace ads
