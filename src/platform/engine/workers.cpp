// Threads for drawing and synthesis.
#include "platform/engine/workers.h"

#include <algorithm>
#include <atomic>

namespace engine {

int parallelism(int cap) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, std::max(cap, 1));
}

void runTogether(std::size_t count, const std::function<void(std::size_t)>& task, int threads) {
  if (count == 0) return;
  const std::size_t helpers = std::min(count, static_cast<std::size_t>(std::max(threads, 1))) - 1;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) task(i);
  };
  std::vector<std::thread> pool;
  pool.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

Workers::Workers(int threads) : threads_(std::max(threads, 1)) {}

Workers::~Workers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : running_) t.join();
}

void Workers::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
    if (static_cast<int>(running_.size()) < threads_) running_.emplace_back([this] { run(); });
  }
  wake_.notify_one();
}

void Workers::hold() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void Workers::release() {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
  }
  wake_.notify_all();
}

void Workers::waitIdle() const {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return busy_ == 0 && (jobs_.empty() || held_ || stopping_); });
}

std::size_t Workers::waiting() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void Workers::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || (!held_ && !jobs_.empty()); });
    if (stopping_) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    ++busy_;
    lock.unlock();
    job();
    job = nullptr;  // what it held goes before anyone is told it is done
    lock.lock();
    --busy_;
    idle_.notify_all();
  }
}

}  // namespace engine
