// The lose panel's Retry: the level again at the cost of a life, as its button on the map; with no
// life left, the map with its out-of-lives panel.
#include <gtest/gtest.h>

#include "flows/level_flow.h"
#include "platform/clock.h"
#include "platform/engine/engine.h"

namespace {

using leveltest::LevelFlow;

// Level `level` of planet 0 started from a record with `lives` left after its start, then lost.
void lose(LevelFlow& f, int lives, int level) {
  f.prepare(flowtest::recordWith(lives, {3, 2, 0}), 0, level);
  f.startLevel();
  f.useOneTurnPatterns({1, 1, 1, 1, 1});
  f.gm().hasSawAdd = true;  // the video has been used: the lose panel comes at once
  f.spendMove();
  f.run(0.3);
  ASSERT_TRUE(f.shown("LoseGameObject"));
  ASSERT_TRUE(f.shown("RetryLose"));
}

TEST(Retry, WithALifeLeftItSpendsOneAndPlaysTheSameLevelAgain) {
  for (const char* how : {"tap", "Return"}) {
    SCOPED_TRACE(how);
    LevelFlow f;
    lose(f, 2, 1);
    f.clock().advance(90);
    const std::string now = platform::formatLocalTime(f.clock().now());
    if (std::string(how) == "tap")
      ASSERT_TRUE(f.tap("RetryLose"));
    else
      f.fullEngine().keyDown("Return");
    f.frame();
    EXPECT_EQ(f.scene(), "Game");
    EXPECT_EQ(f.storedUser().lifes, 1);
    EXPECT_EQ(f.store().getInt("currentLevel", -1), 1);
    EXPECT_EQ(f.store().getText("lastLifeUsed", ""), now);
    EXPECT_EQ(f.timesPlayed("click"), 1);
  }
}

TEST(Retry, WithNoLifeLeftTheMapOpensOnItsOutOfLivesPanelAndNothingIsStored) {
  LevelFlow f;
  lose(f, 0, 1);
  const std::string before = flowtest::keySnapshot(f.store());
  ASSERT_TRUE(f.tap("RetryLose"));
  f.frames(2);
  EXPECT_EQ(f.scene(), "SelectLevel");
  EXPECT_TRUE(f.shown("moreLifes"));
  EXPECT_EQ(flowtest::keySnapshot(f.store()), before);
  // The request is taken once: the map opened again later shows no panel.
  f.load("SelectLevel");
  f.frames(2);
  EXPECT_FALSE(f.shown("moreLifes"));
}

}  // namespace
