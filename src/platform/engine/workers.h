// The game's threads: one pool of a fixed number of workers for everything that runs off the main
// loop (pictures drawn, clips synthesised, the solver, the sound device opening, files written),
// and the ways work is handed to it. No thread is started per job, and nothing that needs an
// answer waits for a thread to start: whoever needs a job's result and finds it not begun runs it
// itself (runTogether, Claimable).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// How many threads a batch of work may use at once, the caller's included: the machine's cores,
// at least 1 and at most `cap`.
int parallelism(int cap = 8);

// A job for the pool: any callable run once, which may own what cannot be copied (a promise).
class Job {
 public:
  Job() = default;
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Job>>>
  Job(F f) : impl_(std::make_unique<Impl<F>>(std::move(f))) {}  // NOLINT: a callable is a job
  void operator()() { impl_->run(); }
  explicit operator bool() const { return impl_ != nullptr; }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual void run() = 0;
  };
  template <typename F>
  struct Impl final : Base {
    explicit Impl(F g) : f(std::move(g)) {}
    void run() override { f(); }
    F f;
  };
  std::unique_ptr<Base> impl_;
};

// Which jobs a worker takes first. Quick jobs (an image, a clip, a file written, a device opened)
// take a free thread at once. Long jobs (a search that may run for seconds) wait while quick ones
// do, and never hold every thread: one is always left for quick work (unless the pool has only
// one), so a level's par worked out in the background never holds up the pictures of a frame.
enum class Lane { Quick, Long };

// A job's stop flag: set by its owner (or the pool, when it goes) to cut the job short; the job
// looks at it often and ends soon after. Nobody waits for it to end.
using StopFlag = std::shared_ptr<std::atomic<bool>>;

// A fixed number of threads taking jobs in the order they were posted, quick ones first. Threads
// start when work first needs them (a run that posts nothing starts none), never more than
// size(). Going away drops the jobs not begun, sets the stop flags of the running ones and waits
// for them to end.
class WorkerPool {
 public:
  static constexpr int kMaxThreads = 8;
  // `threads` is held to 1..kMaxThreads.
  explicit WorkerPool(int threads = parallelism(kMaxThreads));
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(Job job, Lane lane = Lane::Quick, StopFlag stop = nullptr);

  int size() const { return size_; }
  // At most this many long jobs run at once.
  int longLimit() const { return longLimit_; }
  // Threads this pool has ever started: never more than size(), however many jobs came.
  int threadsStarted() const;
  // Jobs on a thread now, and jobs posted and not yet begun.
  int running() const;
  std::size_t waiting() const;
  // Returns once no job runs and none waits (for tests and measurements; never on the main loop
  // of a page, where a worker may not have started yet).
  void waitIdle() const;

 private:
  struct Posted {
    Job job;
    StopFlag stop;
  };
  void run();
  bool canTake() const { return !quick_.empty() || (!long_.empty() && longRunning_ < longLimit_); }

  const int size_;
  const int longLimit_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  mutable std::condition_variable idle_;
  std::deque<Posted> quick_;
  std::deque<Posted> long_;
  std::vector<StopFlag> runningStops_;  // of the jobs running now that have one
  std::vector<std::thread> threads_;
  int free_ = 0;  // started threads waiting for a job
  int busy_ = 0;  // jobs running
  int longRunning_ = 0;
  bool stopping_ = false;
};

// The game's one pool (kMaxThreads at most, the cores at most), made on first use and kept to the
// end of the process.
WorkerPool& workers();

// Runs task(0) … task(count - 1), spread over up to `threads` threads of `pool`, the calling
// thread among them, and returns when every task has ended. The caller takes tasks too, so the
// batch ends even if no worker is free to help (or has not started). Tasks must not touch each
// other's data. May be called from a job of the pool.
void runTogether(std::size_t count, const std::function<void(std::size_t)>& task, int threads = parallelism(),
                 WorkerPool& pool = workers());

// One owner's jobs on a pool: run in the order posted, at most `concurrency` at once. While held,
// posted jobs wait. Going away drops the jobs not begun and waits for this group's running ones.
class WorkGroup {
 public:
  WorkGroup(WorkerPool& pool, int concurrency, Lane lane = Lane::Quick);
  ~WorkGroup();
  WorkGroup(const WorkGroup&) = delete;
  WorkGroup& operator=(const WorkGroup&) = delete;

  void post(Job job);
  // Posted jobs wait until release() (e.g. until the first frame is up).
  void hold();
  void release();
  // Jobs posted and not yet begun.
  std::size_t waiting() const;
  // Returns once no job of the group runs and none waits (or those waiting are held); for tests
  // and measurements, like WorkerPool::waitIdle.
  void waitIdle() const;

 private:
  struct State;
  // Posts as many takers to the pool as there are jobs to take, up to the concurrency.
  static void feed(const std::shared_ptr<State>& state, std::unique_lock<std::mutex>& lock);
  static void take(const std::shared_ptr<State>& state);
  std::shared_ptr<State> state_;
};

// A job whose result someone will need: whoever comes first runs it, a worker of the pool or the
// thread that asks for the result and finds it not begun (which runs it itself rather than wait
// for a thread to start); a later comer waits for the one running it.
template <typename T>
class Claimable {
 public:
  Claimable() = default;
  static Claimable post(WorkerPool& pool, std::function<T()> make, Lane lane = Lane::Quick) {
    Claimable c;
    c.state_ = std::make_shared<State>();
    c.state_->make = std::move(make);
    pool.post([state = c.state_] { state->claim(); }, lane);
    return c;
  }
  bool valid() const { return state_ != nullptr; }
  // The result: made here if no worker has begun it, else waited for.
  const T& get() const {
    state_->claim();
    std::unique_lock lock(state_->mutex);
    state_->done.wait(lock, [this] { return state_->phase == Phase::Done; });
    return *state_->value;
  }
  bool ready() const {
    std::lock_guard lock(state_->mutex);
    return state_->phase == Phase::Done;
  }
  // Drops it if not begun (a worker that comes later does nothing), else waits for it to end.
  void cancel() {
    if (!state_) return;
    std::unique_lock lock(state_->mutex);
    if (state_->phase == Phase::Waiting) {
      state_->phase = Phase::Dropped;
      state_->make = nullptr;
      return;
    }
    state_->done.wait(lock, [this] { return state_->phase != Phase::Running; });
  }

 private:
  enum class Phase { Waiting, Running, Done, Dropped };
  struct State {
    std::mutex mutex;
    std::condition_variable done;
    Phase phase = Phase::Waiting;
    std::function<T()> make;
    std::optional<T> value;
    void claim() {
      std::function<T()> f;
      {
        std::lock_guard lock(mutex);
        if (phase != Phase::Waiting) return;
        phase = Phase::Running;
        f = std::move(make);
      }
      T made = f();
      f = nullptr;  // what it held goes before anyone is told it is done
      {
        std::lock_guard lock(mutex);
        value = std::move(made);
        phase = Phase::Done;
      }
      done.notify_all();
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
