// Answers from other threads: delivered in the next frame's answers phase, dropped when too late.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine_fixture.h"

namespace {

using Log = std::vector<std::string>;

// A component whose sequences log how far they got, so a test can read from the log where one
// stopped. The log belongs to the fixture and outlives the Askers that scene loads replace.
struct Asker : engine::Component {
  Log* log = nullptr;
  explicit Asker(Log* l) : log(l) {}
  // The future is taken by value so that it lives in the coroutine's own frame; a reference could
  // dangle once the caller has returned.
  engine::Sequence ask(engine::Future<std::string> answer) {
    log->push_back("asked");
    std::string got = co_await answer;
    log->push_back("got " + got);
    co_await engine::wait(0.1);
    log->push_back("went on");
  }
  engine::Sequence askViaHelper(engine::Future<std::string> answer) {
    co_await relay(std::move(answer));
    log->push_back("relayed");
  }
  engine::Sequence relay(engine::Future<std::string> answer) {
    std::string got = co_await answer;
    log->push_back("got " + got);
  }
};

struct AnswersTest : ::testing::Test {
  enginetest::Bare bare;
  // Bound once to the engine in bare, so it dangles after bare.engine is reset; the last test does
  // that and uses its own copy of the queue from then on.
  engine::Engine& e = *bare.engine;
  Log log;
  Asker* asker = nullptr;
  void SetUp() override {
    // Each load of A points asker at the new component; a pointer kept from before the load would
    // be stale.
    e.registerScene("A", [&](engine::Engine& en) { asker = &en.create("asker").add<Asker>(&log); });
    e.registerScene("Other", [](engine::Engine&) {});
    e.loadSceneNow("A");
  }
  // Sets the promise from a thread of its own and waits for that thread.
  static void answerFromThread(engine::Promise<std::string> p, std::string value) {
    // The join means the answer is posted by the time this returns, so the checks after it do not
    // race the thread.
    std::thread([p = std::move(p), v = std::move(value)]() mutable { p.set(std::move(v)); }).join();
  }
};

TEST_F(AnswersTest, AnswerFromAnotherThreadWakesTheLoopAndArrivesInTheNextFrame) {
  std::atomic<int> wakes{0};
  e.answers()->setWake([&] { ++wakes; });
  auto [promise, future] = engine::makeAnswer<std::string>(e.answers());
  asker->start(asker->ask(std::move(future)));
  e.frame(0.1f);
  // outstanding counts promises still to be settled. It drops to 0 as soon as the answer is
  // posted, before the frame that hands it to the sequence.
  EXPECT_EQ(e.answers()->outstanding(), 1);
  EXPECT_FALSE(e.nextDueIn().has_value()) << "a wait for an answer keeps no clock running";
  answerFromThread(std::move(promise), "42");
  EXPECT_EQ(wakes.load(), 1) << "the post woke the loop";
  EXPECT_EQ(e.answers()->outstanding(), 0);
  EXPECT_EQ(log, (Log{"asked"})) << "nothing runs off the main loop";
  e.frame(0.1f);
  EXPECT_EQ(log, (Log{"asked", "got 42"}));
  bare.run(0.2);
  EXPECT_EQ(log, (Log{"asked", "got 42", "went on"}));
  EXPECT_EQ(e.runningSequences(), 0);
}

TEST_F(AnswersTest, AnswerThatArrivedBeforeTheAwaitIsTakenAtOnce) {
  auto [promise, future] = engine::makeAnswer<std::string>(e.answers());
  promise.set("early");
  e.frame(0.1f);
  EXPECT_TRUE(future.ready());
  asker->start(asker->ask(std::move(future)));
  // No frame runs after start: a future that is already ready does not suspend the sequence.
  EXPECT_EQ(log, (Log{"asked", "got early"}));
}

TEST_F(AnswersTest, AnAwaitedHelperGetsTheAnswerAndResumesItsCaller) {
  auto [promise, future] = engine::makeAnswer<std::string>(e.answers());
  asker->start(asker->askViaHelper(std::move(future)));
  answerFromThread(std::move(promise), "x");
  e.frame(0.1f);
  EXPECT_EQ(log, (Log{"got x", "relayed"}));
}

// The ways a waiting component can go before its answer arrives; each must drop the answer.
TEST_F(AnswersTest, AnswerForAComponentThatWentIsDropped) {
  enum class Gone { Removed, SceneLoaded, Stopped };
  for (Gone gone : {Gone::Removed, Gone::SceneLoaded, Gone::Stopped}) {
    SCOPED_TRACE(static_cast<int>(gone));
    // A fresh scene for each case, since the case before it may have removed the asker or left
    // scene Other loaded.
    e.loadSceneNow("A");
    log.clear();
    auto [promise, future] = engine::makeAnswer<std::string>(e.answers());
    engine::SequenceHandle h = asker->start(asker->ask(std::move(future)));
    if (gone == Gone::Removed) e.remove(asker->object());
    if (gone == Gone::SceneLoaded) e.loadScene("Other");
    if (gone == Gone::Stopped) h.stop();
    e.frame(0.1f);
    EXPECT_EQ(e.runningSequences(), 0);
    answerFromThread(std::move(promise), "late");
    // Half a second outlasts the 0.1 s wait, so a sequence resumed by mistake would have logged
    // both "got late" and "went on".
    bare.run(0.5);
    EXPECT_EQ(log, (Log{"asked"}));
  }
}

TEST_F(AnswersTest, PromiseThatGoesUnsetEndsTheWaitingSequence) {
  // The optional lets the test destroy the promise at a chosen moment. The pair it came from ends
  // with the block, holding just a moved-from promise.
  std::optional<engine::Promise<std::string>> promise;
  {
    auto made = engine::makeAnswer<std::string>(e.answers());
    promise.emplace(std::move(made.first));
    asker->start(asker->ask(std::move(made.second)));
  }
  std::thread([&] { promise.reset(); }).join();
  EXPECT_EQ(e.answers()->outstanding(), 0);
  e.frame(0.1f);
  EXPECT_EQ(e.runningSequences(), 0);
  EXPECT_EQ(log, (Log{"asked"}));
}

TEST_F(AnswersTest, PostedWorkRunsInOrderOnTheNextFrameAndWorkItPostsWaitsAFrame) {
  Log order;
  e.answers()->post([&] {
    order.push_back("first");
    e.answers()->post([&] { order.push_back("posted while draining"); });
  });
  std::thread([&] { e.answers()->post([&] { order.push_back("second"); }); }).join();
  EXPECT_TRUE(e.answers()->waitFor(0)) << "something is queued";
  e.frame(0.1f);
  EXPECT_EQ(order, (Log{"first", "second"}));
  e.frame(0.1f);
  EXPECT_EQ(order, (Log{"first", "second", "posted while draining"}));
  EXPECT_FALSE(e.answers()->waitFor(0.01));
}

TEST_F(AnswersTest, AnswerStillInFlightWhenTheEngineGoesIsHarmless) {
  auto [promise, future] = engine::makeAnswer<std::string>(e.answers());
  asker->start(asker->ask(std::move(future)));
  // A shared copy keeps the queue alive when the engine lets go of its own.
  std::shared_ptr<engine::AnswerQueue> queue = e.answers();
  bare.engine.reset();
  promise.set("after the engine");
  EXPECT_FALSE(queue->empty()) << "queued, never run";
}

}  // namespace
