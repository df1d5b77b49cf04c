// Timed sequences: first step at start, waits in game time, awaiting, ending with the object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

// Follows one sequence, outer, through a timed wait, an awaited inner sequence and a one-frame
// wait. Each mark stores a name and the game time at the same index of two vectors, so tests can
// check both the order and the frame of a step. The fixture loads a scene with one Steps object,
// and each test starts outer on it and then advances frames.
struct Steps : engine::Component {
  std::vector<std::string> log;
  std::vector<double> at;
  void mark(std::string s) {
    log.push_back(std::move(s));
    at.push_back(engine().time().time);
  }
  engine::Sequence inner() {
    mark("inner-start");
    co_await engine::wait(0.5);
    mark("inner-end");
  }
  engine::Sequence outer() {
    mark("first");
    co_await engine::wait(1.0);
    mark("after-wait");
    co_await inner();
    mark("after-inner");
    co_await engine::nextFrame();
    mark("next-frame");
  }
};

struct SequenceTest : ::testing::Test {
  enginetest::Bare bare;
  engine::Engine& e = *bare.engine;
  Steps* steps = nullptr;
  void SetUp() override {
    e.registerScene("A", [&](engine::Engine& en) { steps = &en.create("s").add<Steps>(); });
    e.loadSceneNow("A");
  }
};

TEST_F(SequenceTest, FirstStepRunsAtStartAndWaitsResumeOnTheFirstFrameAtOrAfterTheirTime) {
  steps->start(steps->outer());
  ASSERT_EQ(steps->log, (std::vector<std::string>{"first"}));
  // 59 frames make 0.983 s, short of the 1 s wait. Asking for half a frame less keeps rounding
  // from changing the number of frames.
  bare.run(58.5 / 60);  // 59 frames
  EXPECT_EQ(steps->log.size(), 1u);
  e.frame(1.0f / 60);
  ASSERT_GE(steps->log.size(), 3u);
  EXPECT_EQ(steps->log[1], "after-wait");
  EXPECT_EQ(steps->log[2], "inner-start") << "an awaited sequence starts at once";
  EXPECT_NEAR(steps->at[1], 1.0, 1.0 / 60);
  // The small allowance is for rounding in the summed frame times.
  EXPECT_GE(steps->at[1], 1.0 - 1e-6);
}

TEST_F(SequenceTest, AwaitingASequenceResumesWhenItEnds) {
  steps->start(steps->outer());
  // The waits end at 1.0 and 1.5 s and the last step comes one frame later, so 1.6 s covers them
  // all.
  bare.run(1.6);
  ASSERT_EQ(steps->log,
            (std::vector<std::string>{"first", "after-wait", "inner-start", "inner-end", "after-inner", "next-frame"}));
  EXPECT_EQ(steps->at[3], steps->at[4]) << "the caller resumes on the frame its callee ends";
  EXPECT_GT(steps->at[5], steps->at[4]);
  EXPECT_EQ(e.runningSequences(), 0);
}

TEST_F(SequenceTest, LongFrameResumesEveryDueWaitOnce) {
  steps->start(steps->outer());
  // Inner's 0.5 s counts from this frame's time, not from the moment the first wait fell due, so 5
  // s does not carry it through.
  e.frame(5.0f);
  EXPECT_EQ(steps->log.size(), 3u) << "a wait begun on this frame waits for the next";
}

TEST_F(SequenceTest, TimeScaleStretchesWaits) {
  e.time().timeScale = 0.5f;
  steps->start(steps->outer());
  // A wait in real time would already have ended after these 1.2 s. The next run brings game time
  // to 1.05 s, past the wait.
  bare.run(0.6);  // 0.6 s of game time is 1.2 s of frames
  EXPECT_EQ(steps->log.size(), 1u);
  bare.run(0.45);
  EXPECT_EQ(steps->log[1], "after-wait");
}

TEST_F(SequenceTest, SequenceEndsWithItsObject) {
  steps->start(steps->outer());
  EXPECT_EQ(e.runningSequences(), 1);
  e.remove(steps->object());
  e.frame(0.1f);
  EXPECT_EQ(e.runningSequences(), 0);
  bare.run(3);  // nothing resumes into the removed component
}

TEST_F(SequenceTest, SceneLoadEndsTheScenesSequences) {
  e.registerScene("B", [](engine::Engine&) {});
  steps->start(steps->outer());
  e.loadScene("B");
  e.frame(0.1f);
  EXPECT_EQ(e.runningSequences(), 0);
}

}  // namespace
