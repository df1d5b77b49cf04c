// Who owns a sequence: its own component, whoever starts or awaits it; stop handles; real waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

using Log = std::vector<std::string>;

// Checks which object's removal ends a coroutine and what a stop handle does. Worker's members log
// a mark around each wait, so the log shows how far a sequence got. A member sequence belongs to
// the component it was called on, even when another one starts or awaits it. Tests start sequences
// on a and b, remove an object or load a scene, step past the time a wait would have ended, then
// check the log and the engine's count of running sequences.
struct Worker : engine::Component {
  Log* log = nullptr;
  std::string who;
  engine::SequenceHandle handle;
  Worker(Log* l, std::string w) : log(l), who(std::move(w)) {}
  void mark(const std::string& s) { log->push_back(who + ":" + s); }

  engine::Sequence task(double seconds) {
    mark("task");
    co_await engine::wait(seconds);
    mark("task-end");
  }
  engine::Sequence awaitOther(Worker& other) {
    mark("await");
    co_await other.task(1.0);
    mark("after");
  }
  engine::Sequence ticking() {
    // Has no exit of its own, so it ends only by a stop, its owner's removal or a scene load.
    for (int i = 0;; ++i) {
      mark("tick" + std::to_string(i));
      co_await engine::wait(0.5);
    }
  }
  engine::Sequence stopsItself() {
    // The first step runs inside start(), before the caller has the handle to store. Waiting a
    // frame lets that assignment happen before the handle is used.
    co_await engine::nextFrame();
    mark("one");
    handle.stop();
    mark("two");  // still runs: the stop takes effect at the next wait
    co_await engine::nextFrame();
    mark("never");
  }
  engine::Sequence realWait() {
    co_await engine::waitUnscaled(1.0);
    mark("real");
  }
  engine::Sequence gameWait() {
    co_await engine::wait(1.0);
    mark("game");
  }
};

// A free sequence belongs to whoever starts it.
engine::Sequence freeTicker(Log* log) {
  for (;;) {
    log->push_back("free");
    co_await engine::wait(0.5);
  }
}

struct OwnershipTest : ::testing::Test {
  enginetest::Bare bare;
  engine::Engine& e = *bare.engine;
  Log log;
  Worker* a = nullptr;
  Worker* b = nullptr;
  void SetUp() override {
    e.registerScene("A", [&](engine::Engine& en) {
      a = &en.create("a").add<Worker>(&log, "a");
      b = &en.create("b").add<Worker>(&log, "b");
    });
    e.registerScene("Other", [](engine::Engine& en) { en.create("x"); });
    e.loadSceneNow("A");
  }
  bool logged(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
};

TEST_F(OwnershipTest, AwaitedSequenceEndsWithItsOwnObjectAndItsAwaiterNeverResumes) {
  a->start(a->awaitOther(*b));
  // Starting runs through the await into b's task and up to its wait, all before any frame.
  EXPECT_EQ(log, (Log{"a:await", "b:task"}));
  e.remove(b->object());
  // Well past the 1 s wait, so a continuation that had survived would have logged by now.
  bare.run(3);
  EXPECT_EQ(log, (Log{"a:await", "b:task"})) << "neither b's frame nor a's continuation runs";
  EXPECT_EQ(e.runningSequences(), 0);
  a->start(a->task(0.1));  // the awaiter's component is unharmed
  bare.run(0.2);
  EXPECT_TRUE(logged("a:task-end"));
}

TEST_F(OwnershipTest, AwaitingObjectRemovedEndsTheWholeChain) {
  a->start(a->awaitOther(*b));
  e.remove(a->object());
  bare.run(3);
  EXPECT_EQ(log, (Log{"a:await", "b:task"}));
  EXPECT_EQ(e.runningSequences(), 0);
}

TEST_F(OwnershipTest, SequenceStartedByAnotherComponentBelongsToItsMember) {
  a->start(b->ticking());  // a starts it, b owns it
  e.remove(a->object());
  // The removal lands on the first frame, and the second tick is due at 0.5 s, so that tick can
  // only come after the starter has gone.
  bare.run(0.6);
  EXPECT_TRUE(logged("b:tick1")) << "the starter going does not end it";
  e.remove(b->object());
  e.frame(0.1f);
  EXPECT_EQ(e.runningSequences(), 0);
}

TEST_F(OwnershipTest, FreeSequenceBelongsToItsStarter) {
  a->start(freeTicker(&log));
  e.remove(a->object());
  e.frame(0.1f);
  EXPECT_EQ(e.runningSequences(), 0);
}

TEST_F(OwnershipTest, SceneLoadWhileWaitingEndsEverySequence) {
  a->start(a->awaitOther(*b));
  b->start(b->ticking());
  e.loadScene("Other");
  e.frame(0.1f);
  EXPECT_EQ(e.runningSequences(), 0);
  // Passes the 1 s at which the awaited task would have ended and let a go on.
  bare.run(2);
  EXPECT_FALSE(logged("a:after"));
}

TEST_F(OwnershipTest, StopHandleEndsASequenceAndIsHarmlessAfterwards) {
  engine::SequenceHandle h = a->start(a->ticking());
  bare.run(0.6);
  EXPECT_TRUE(h.running());
  h.stop();
  // A stop from outside takes effect at once, with no frame between, unlike a sequence stopping
  // itself.
  EXPECT_FALSE(h.running());
  EXPECT_FALSE(e.nextDueIn().has_value()) << "a stopped sequence's wait wakes nobody";
  const auto ticks = log.size();
  bare.run(2);
  EXPECT_EQ(log.size(), ticks);
  h.stop();  // again: nothing
  EXPECT_EQ(e.runningSequences(), 0);
}

TEST_F(OwnershipTest, StopHandleAfterTheSequenceEndedOrItsObjectWent) {
  engine::SequenceHandle ended = a->start(a->task(0.1));
  engine::SequenceHandle orphan = b->start(b->ticking());
  // Left running as a control: stopping a finished, an orphaned or a default-made handle must not
  // reach it.
  engine::SequenceHandle other = a->start(a->ticking());
  bare.run(0.2);
  e.remove(b->object());
  e.frame(0.1f);
  EXPECT_FALSE(ended.running());
  EXPECT_FALSE(orphan.running());
  ended.stop();
  orphan.stop();
  engine::SequenceHandle empty;
  empty.stop();
  EXPECT_TRUE(other.running()) << "stopping ended sequences touches no other";
  EXPECT_FALSE(empty.running());
}

TEST_F(OwnershipTest, SequenceThatStopsItselfEndsAtItsNextWait) {
  a->handle = a->start(a->stopsItself());
  e.frame(0.1f);
  // Both marks fall in one frame, and the sequence is gone by the end of that frame, at its second
  // wait.
  EXPECT_EQ(log, (Log{"a:one", "a:two"}));
  EXPECT_EQ(e.runningSequences(), 0);
  bare.run(0.5);
  EXPECT_FALSE(logged("a:never"));
}

TEST_F(OwnershipTest, UnscaledWaitIgnoresTheTimeScale) {
  e.time().timeScale = 0;
  a->start(a->realWait());
  a->start(a->gameWait());
  EXPECT_NEAR(*e.nextDueIn(), 1.0, 1e-9) << "a paused game-time wait is never due; the real one is";
  // 59 frames come to about 0.983 s, just short of the wait; the next one completes the second.
  for (int i = 0; i < 59; ++i) e.frame(1.0f / 60);
  EXPECT_FALSE(logged("a:real"));
  e.frame(1.0f / 60);
  EXPECT_TRUE(logged("a:real"));
  for (int i = 0; i < 120; ++i) e.frame(1.0f / 60);
  EXPECT_FALSE(logged("a:game")) << "game time stands still";
  EXPECT_FALSE(e.nextDueIn().has_value());
  e.time().timeScale = 1;
  // None of the 3 s of frames at scale 0 counted, so the game wait still needs its whole second.
  bare.run(1.0);
  EXPECT_TRUE(logged("a:game"));
}

TEST_F(OwnershipTest, ChildAndParentRemovedInOneFrameLeaveTheRestInOrder) {
  auto& parent = e.create("parent");
  auto& child = e.create("child", &parent);
  e.create("after");
  // The object expression is evaluated before the arguments, so the Worker is already added when
  // get looks it up.
  child.add<Worker>(&log, "c").start(child.get<Worker>()->ticking());
  // The child is due for removal twice over, by itself and with its parent; the survivors must
  // keep their creation order.
  e.remove(child);
  e.remove(parent);
  e.remove(parent);  // twice is once
  e.frame(0.1f);
  std::vector<std::string> names;
  for (engine::GameObject* o : e.objects()) names.push_back(o->name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "after"}));
  EXPECT_EQ(e.runningSequences(), 0);
}

}  // namespace
