// The worker pool: its size bound, the order jobs are taken in, long jobs never holding up quick
// ones, stop flags, batches and claimable jobs that never wait for a thread to start, and groups.
// Jobs wait on gates the test opens; a wait that could hang if the pool were wrong is bounded by a
// guard far beyond anything a working pool needs, so a fault fails instead of hanging.
#include "platform/engine/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto kGuard = std::chrono::seconds(30);

// Jobs that note when they begin and end, and wait until the test opens the gate.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int running = 0;
  int mostAtOnce = 0;
  int finished = 0;
  std::vector<std::string> order;

  engine::Job job(std::string name = {}) {
    return [this, name] {
      std::unique_lock lock(mutex);
      order.push_back(name);
      mostAtOnce = std::max(mostAtOnce, ++running);
      changed.notify_all();
      changed.wait(lock, [this] { return open; });
      --running;
      ++finished;
      changed.notify_all();
    };
  }
  // Waits (bounded) until the condition holds; false if it never did.
  template <typename F>
  bool until(F condition) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kGuard, [&] { return condition(); });
  }
  void setOpen() {
    {
      std::lock_guard lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
};

// Runs `work` on a thread of its own; false if it had not returned within the guard (it is then
// let finish after `unblock`).
template <typename Work, typename Unblock>
bool returnsWithoutHelp(Work work, Unblock unblock) {
  std::mutex mutex;
  std::condition_variable done;
  bool returned = false;
  std::thread t([&] {
    work();
    std::lock_guard lock(mutex);
    returned = true;
    done.notify_all();
  });
  bool inTime;
  {
    std::unique_lock lock(mutex);
    inTime = done.wait_for(lock, kGuard, [&] { return returned; });
  }
  if (!inTime) unblock();
  t.join();
  return inTime;
}

TEST(WorkerPool, RunsAtMostItsSizeAtOnceAndStartsNoThreadPerJob) {
  struct Case {
    int asked;
    int size;
  };
  const Case cases[] = {{1, 1}, {3, 3}, {8, 8}, {0, 1}, {20, engine::WorkerPool::kMaxThreads}};
  for (const Case& c : cases) {
    SCOPED_TRACE("asked for " + std::to_string(c.asked));
    engine::WorkerPool pool(c.asked);
    EXPECT_EQ(pool.size(), c.size);
    EXPECT_EQ(pool.threadsStarted(), 0) << "no work, no threads";
    Gate gate;
    constexpr int kJobs = 40;
    for (int i = 0; i < kJobs; ++i) pool.post(gate.job());
    ASSERT_TRUE(gate.until([&] { return gate.running == c.size; }));
    gate.setOpen();
    pool.waitIdle();
    EXPECT_EQ(gate.finished, kJobs);
    EXPECT_LE(gate.mostAtOnce, c.size);
    EXPECT_EQ(pool.threadsStarted(), c.size);
    // Jobs one after another reuse the threads there are.
    for (int i = 0; i < kJobs; ++i) {
      pool.post([] {});
      pool.waitIdle();
    }
    EXPECT_EQ(pool.threadsStarted(), c.size);
  }
  // One job at a time needs one thread, however many come.
  engine::WorkerPool pool(8);
  for (int i = 0; i < 100; ++i) {
    pool.post([] {});
    pool.waitIdle();
  }
  EXPECT_EQ(pool.threadsStarted(), 1);
}

TEST(WorkerPool, TakesQuickJobsFirstEachLaneInTheOrderPosted) {
  engine::WorkerPool pool(1);
  Gate gate;
  pool.post(gate.job("first"));
  ASSERT_TRUE(gate.until([&] { return gate.running == 1; }));
  pool.post(gate.job("long 1"), engine::Lane::Long);
  pool.post(gate.job("quick 1"));
  pool.post(gate.job("long 2"), engine::Lane::Long);
  pool.post(gate.job("quick 2"));
  EXPECT_EQ(pool.waiting(), 4u);
  gate.setOpen();
  pool.waitIdle();
  EXPECT_EQ(gate.order, (std::vector<std::string>{"first", "quick 1", "quick 2", "long 1", "long 2"}));
}

TEST(WorkerPool, LongJobsLeaveAThreadForQuickOnes) {
  engine::WorkerPool pool(3);
  EXPECT_EQ(pool.longLimit(), 2);
  Gate longJobs;
  for (int i = 0; i < 4; ++i) pool.post(longJobs.job(), engine::Lane::Long);
  ASSERT_TRUE(longJobs.until([&] { return longJobs.running == 2; }));
  // Every long job that may run is running and holds its thread until the gate opens: the quick
  // job still gets one.
  Gate quick;
  quick.setOpen();
  pool.post(quick.job());
  EXPECT_TRUE(quick.until([&] { return quick.finished == 1; })) << "a quick job waited for long ones";
  EXPECT_EQ(longJobs.mostAtOnce, 2);
  longJobs.setOpen();
  pool.waitIdle();
  EXPECT_EQ(longJobs.finished, 4);
  EXPECT_EQ(longJobs.mostAtOnce, 2);
}

TEST(WorkerPool, GoingAwayStopsItsRunningJobs) {
  auto pool = std::make_unique<engine::WorkerPool>(2);
  auto stop = std::make_shared<std::atomic<bool>>(false);
  std::atomic<bool> began{false};
  std::atomic<int> laterRan{0};
  pool->post(
      [stop, &began] {
        began = true;
        while (!stop->load()) std::this_thread::yield();
      },
      engine::Lane::Long, stop);
  Gate gate;
  pool->post(gate.job());
  ASSERT_TRUE(gate.until([&] { return gate.running == 1; }));
  while (!began.load()) std::this_thread::yield();
  for (int i = 0; i < 5; ++i) pool->post([&laterRan] { ++laterRan; });  // both threads are busy
  gate.setOpen();  // the gated job ends; the searcher runs until stopped
  // Only the quick jobs let the pool go idle; drop it while the searcher runs.
  EXPECT_TRUE(returnsWithoutHelp([&] { pool.reset(); }, [&] { stop->store(true); }))
      << "the pool waited for a job it did not stop";
  EXPECT_TRUE(stop->load());
  EXPECT_LE(laterRan.load(), 5);
}

TEST(RunTogether, EveryTaskOnceEvenWhenNoWorkerIsFree) {
  engine::WorkerPool pool(2);
  Gate gate;
  pool.post(gate.job());
  pool.post(gate.job());
  ASSERT_TRUE(gate.until([&] { return gate.running == 2; }));
  constexpr std::size_t kTasks = 64;
  std::vector<std::atomic<int>> ran(kTasks);
  // Both workers are held: the caller does the whole batch itself.
  EXPECT_TRUE(returnsWithoutHelp(
      [&] {
        engine::runTogether(
            kTasks, [&](std::size_t i) { ++ran[i]; }, 4, pool);
      },
      [&] { gate.setOpen(); }))
      << "the batch waited for a worker";
  for (std::size_t i = 0; i < kTasks; ++i) EXPECT_EQ(ran[i].load(), 1) << i;
  gate.setOpen();
  pool.waitIdle();
  // With workers free they help, and each task still runs once.
  std::vector<std::atomic<int>> again(1000);
  std::mutex mutex;
  std::vector<std::thread::id> threads;
  engine::runTogether(
      again.size(),
      [&](std::size_t i) {
        ++again[i];
        std::lock_guard lock(mutex);
        if (std::find(threads.begin(), threads.end(), std::this_thread::get_id()) == threads.end())
          threads.push_back(std::this_thread::get_id());
      },
      3, pool);
  for (std::size_t i = 0; i < again.size(); ++i) ASSERT_EQ(again[i].load(), 1) << i;
  EXPECT_LE(threads.size(), 3u);
  EXPECT_EQ(pool.threadsStarted(), 2);
}

TEST(Claimable, MadeOnceByWhoeverComesFirst) {
  engine::WorkerPool pool(1);
  {
    // No worker free: the one who asks makes it, and the worker that comes later does nothing.
    Gate gate;
    pool.post(gate.job());
    ASSERT_TRUE(gate.until([&] { return gate.running == 1; }));
    std::atomic<int> made{0};
    std::thread::id by;
    auto c = engine::Claimable<int>::post(pool, [&] {
      ++made;
      by = std::this_thread::get_id();
      return 7;
    });
    EXPECT_EQ(c.get(), 7);
    EXPECT_EQ(by, std::this_thread::get_id());
    gate.setOpen();
    pool.waitIdle();
    EXPECT_EQ(made.load(), 1);
  }
  {
    // Begun by the worker: the one who asks waits for it.
    Gate gate;
    auto c = engine::Claimable<int>::post(pool, [&] {
      gate.job()();
      return 9;
    });
    ASSERT_TRUE(gate.until([&] { return gate.running == 1; }));
    EXPECT_FALSE(c.ready());
    std::thread opener([&] { gate.setOpen(); });
    EXPECT_EQ(c.get(), 9);
    opener.join();
    EXPECT_TRUE(c.ready());
  }
  {
    // Cancelled before any worker began it: never made.
    Gate gate;
    pool.post(gate.job());
    ASSERT_TRUE(gate.until([&] { return gate.running == 1; }));
    std::atomic<int> made{0};
    auto c = engine::Claimable<int>::post(pool, [&] { return ++made; });
    c.cancel();
    gate.setOpen();
    pool.waitIdle();
    EXPECT_EQ(made.load(), 0);
  }
}

TEST(WorkGroup, RunsAtMostItsConcurrencyWaitsWhileHeldAndDropsWhatIsLeft) {
  engine::WorkerPool pool(6);
  {
    engine::WorkGroup group(pool, 2);
    Gate gate;
    for (int i = 0; i < 6; ++i) group.post(gate.job());
    ASSERT_TRUE(gate.until([&] { return gate.running == 2; }));
    gate.setOpen();
    group.waitIdle();
    EXPECT_EQ(gate.finished, 6);
    EXPECT_EQ(gate.mostAtOnce, 2);
  }
  {
    std::atomic<int> ran{0};
    {
      engine::WorkGroup group(pool, 2);
      group.hold();
      for (int i = 0; i < 5; ++i) group.post([&ran] { ++ran; });
      EXPECT_EQ(group.waiting(), 5u);
      group.waitIdle();  // held jobs are not waited for
      EXPECT_EQ(ran.load(), 0);
    }
    pool.waitIdle();
    EXPECT_EQ(ran.load(), 0) << "the group went with its jobs not begun";
  }
  EXPECT_LE(pool.threadsStarted(), 6);
}

}  // namespace
