// The worker pool, batches spread over it, and groups of one owner's jobs.
#include "platform/engine/workers.h"

#include <algorithm>
#include <atomic>

namespace engine {

int parallelism(int cap) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, std::max(cap, 1));
}

WorkerPool::WorkerPool(int threads)
    : size_(std::clamp(threads, 1, kMaxThreads)), longLimit_(size_ > 1 ? size_ - 1 : 1) {}

WorkerPool::~WorkerPool() {
  std::deque<Posted> dropped, droppedLong;  // let go of outside the lock
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(quick_);
    droppedLong.swap(long_);
    for (const StopFlag& stop : runningStops_) stop->store(true);
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::post(Job job, Lane lane, StopFlag stop) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    (lane == Lane::Long ? long_ : quick_).push_back({std::move(job), std::move(stop)});
    // A thread is started only when none is free to take the job.
    if (free_ == 0 && static_cast<int>(threads_.size()) < size_) threads_.emplace_back([this] { run(); });
  }
  wake_.notify_one();
}

int WorkerPool::threadsStarted() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(threads_.size());
}

int WorkerPool::running() const {
  std::lock_guard lock(mutex_);
  return busy_;
}

std::size_t WorkerPool::waiting() const {
  std::lock_guard lock(mutex_);
  return quick_.size() + long_.size();
}

void WorkerPool::waitIdle() const {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return busy_ == 0 && quick_.empty() && long_.empty(); });
}

void WorkerPool::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++free_;
    wake_.wait(lock, [this] { return stopping_ || canTake(); });
    --free_;
    if (stopping_) return;
    const bool isLong = quick_.empty();
    std::deque<Posted>& from = isLong ? long_ : quick_;
    Posted posted = std::move(from.front());
    from.pop_front();
    ++busy_;
    longRunning_ += isLong ? 1 : 0;
    if (posted.stop) runningStops_.push_back(posted.stop);
    lock.unlock();
    posted.job();
    posted.job = Job();  // what it held goes before anyone is told it is done
    lock.lock();
    if (posted.stop) runningStops_.erase(std::find(runningStops_.begin(), runningStops_.end(), posted.stop));
    --busy_;
    if (isLong) {
      --longRunning_;
      // A long job that waited for this one's place may go now.
      if (!long_.empty()) wake_.notify_one();
    }
    idle_.notify_all();
  }
}

WorkerPool& workers() {
  static WorkerPool pool;
  return pool;
}

void runTogether(std::size_t count, const std::function<void(std::size_t)>& task, int threads, WorkerPool& pool) {
  if (count == 0) return;
  const std::size_t helpers = std::min(count, static_cast<std::size_t>(std::max(threads, 1))) - 1;
  if (helpers == 0) {
    for (std::size_t i = 0; i < count; ++i) task(i);
    return;
  }
  // Helpers that start after the batch has ended find nothing left and touch only this.
  struct Batch {
    std::atomic<std::size_t> next{0};
    std::size_t count = 0;
    const std::function<void(std::size_t)>* task = nullptr;
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t done = 0;
  };
  auto batch = std::make_shared<Batch>();
  batch->count = count;
  batch->task = &task;
  auto work = [](Batch& b) {
    for (std::size_t i; (i = b.next.fetch_add(1)) < b.count;) {
      (*b.task)(i);
      std::lock_guard lock(b.mutex);
      if (++b.done == b.count) b.finished.notify_all();
    }
  };
  for (std::size_t i = 0; i < helpers; ++i) pool.post([batch, work] { work(*batch); });
  work(*batch);
  // Every task not done is on a thread now: this waits only for running work.
  std::unique_lock lock(batch->mutex);
  batch->finished.wait(lock, [&] { return batch->done == count; });
}

struct WorkGroup::State {
  WorkerPool* pool = nullptr;
  int concurrency = 1;
  Lane lane = Lane::Quick;
  std::mutex mutex;
  std::condition_variable idle;
  std::deque<Job> jobs;
  int takers = 0;  // posted to the pool and not yet finished
  int busy = 0;    // jobs of the group running
  bool held = false;
  bool stopping = false;
};

WorkGroup::WorkGroup(WorkerPool& pool, int concurrency, Lane lane) : state_(std::make_shared<State>()) {
  state_->pool = &pool;
  state_->concurrency = std::max(concurrency, 1);
  state_->lane = lane;
}

WorkGroup::~WorkGroup() {
  std::deque<Job> dropped;  // let go of outside the lock
  std::unique_lock lock(state_->mutex);
  state_->stopping = true;
  dropped.swap(state_->jobs);
  // Only jobs already on a thread are waited for: the takers still queued find nothing to do.
  state_->idle.wait(lock, [this] { return state_->busy == 0; });
}

void WorkGroup::feed(const std::shared_ptr<State>& state, std::unique_lock<std::mutex>&) {
  while (!state->held && !state->stopping && state->takers < state->concurrency &&
         static_cast<std::size_t>(state->takers) < state->jobs.size() + static_cast<std::size_t>(state->busy)) {
    ++state->takers;
    state->pool->post([state] { take(state); }, state->lane);
  }
}

void WorkGroup::take(const std::shared_ptr<State>& state) {
  std::unique_lock lock(state->mutex);
  while (!state->held && !state->stopping && !state->jobs.empty()) {
    Job job = std::move(state->jobs.front());
    state->jobs.pop_front();
    ++state->busy;
    lock.unlock();
    job();
    job = Job();
    lock.lock();
    --state->busy;
    state->idle.notify_all();
  }
  --state->takers;
  state->idle.notify_all();
}

void WorkGroup::post(Job job) {
  std::unique_lock lock(state_->mutex);
  if (state_->stopping) return;
  state_->jobs.push_back(std::move(job));
  feed(state_, lock);
}

void WorkGroup::hold() {
  std::lock_guard lock(state_->mutex);
  state_->held = true;
}

void WorkGroup::release() {
  std::unique_lock lock(state_->mutex);
  state_->held = false;
  feed(state_, lock);
}

std::size_t WorkGroup::waiting() const {
  std::lock_guard lock(state_->mutex);
  return state_->jobs.size();
}

void WorkGroup::waitIdle() const {
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [this] { return state_->busy == 0 && (state_->jobs.empty() || state_->held); });
}

}  // namespace engine
