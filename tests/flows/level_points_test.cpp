// Points, the progress bar, a whole level of five patterns up to the end panel and the stored
// record, and the end panel's stars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flows/level_flow.h"
#include "level/end_game_panel.h"
#include "level/progress_bar.h"
#include "platform/engine/widgets.h"

namespace {

using leveltest::LevelFlow;

float barValue(LevelFlow& f) { return f.gm().progressBar->value(); }

// Plays the five patterns: each solved after `spent[i]` idle moves, and its point let arrive
// before the next pattern is played (a point counts the moves left at its arrival).
void playLevel(LevelFlow& f, const std::vector<int>& spent) {
  int solved = 0;
  for (int moves : spent) {
    for (int k = 0; k < moves; ++k) f.spendMove();
    f.solveAndGoOn();
    ++solved;
    EXPECT_TRUE(f.runUntil([&] { return f.gm().pointsArrived() == solved; }, 3));
  }
}

TEST(LevelPoints, PointsCountEveryEarlierSolveAgain) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(4, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({3, 3, 3, 3, 3});

  f.solve();  // solved with 3 moves left
  EXPECT_EQ(gm.leftMovesCount, 3);
  EXPECT_EQ(f.pointsInFlight(), 1);
  f.run(0.12);
  EXPECT_EQ(gm.pointsArrived(), 0) << "the point flies longer than the tenth of a second to the next pattern";
  EXPECT_EQ(f.pointsInFlight(), 1);
  EXPECT_EQ(f.timesPlayed("point"), 0);
  f.run(0.1);
  EXPECT_EQ(f.timesPlayed("point"), 1) << "its sound plays 0.2 s after it was sent";
  ASSERT_TRUE(f.runUntil([&] { return gm.pointsArrived() == 1; }, 2));
  EXPECT_EQ(gm.point, 4);
  EXPECT_EQ(f.find("pointText")->text(), "4");

  f.spendMove();
  f.solveAndGoOn();  // solved with 2 left
  ASSERT_TRUE(f.runUntil([&] { return gm.pointsArrived() == 2; }, 2));
  EXPECT_EQ(gm.point, 10);
  EXPECT_EQ(f.find("pointText")->text(), "10");
}

TEST(LevelPoints, PlanetAndLevelWeighThePoints) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(4, {3, 3, 3, 0}, false, 3), 2, 3);
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({4, 4, 4, 4, 4});
  f.solveAndGoOn();
  ASSERT_TRUE(f.runUntil([&] { return gm.pointsArrived() == 1; }, 2));
  EXPECT_EQ(gm.point, 1 + 2 * 3 * 4);
}

TEST(LevelPoints, ProgressBarGrowsAFifthAPoint) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(4, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  auto* bar = gm.progressBar->object().get<level::progressBar>();
  const float step = bar->fillspeed * f.frameTime();
  EXPECT_NEAR(barValue(f), step, 1e-6f) << "at the start value and target are 0: the bar takes one step";

  f.solveAndGoOn();
  ASSERT_TRUE(f.runUntil([&] { return gm.pointsArrived() == 1; }, 2));
  EXPECT_FLOAT_EQ(bar->targetProgress, barValue(f) + 0.2f);
  f.run(0.8);
  EXPECT_GT(barValue(f), step + 0.2f - 1e-6f);
  EXPECT_LE(barValue(f), 2 * step + 0.2f + 1e-6f) << "passes its target by one frame's growth at most";

  // A slow bar: the next point arrives while it is still growing and takes its fifth from the
  // value at that moment, so the bar ends below the sum of the points.
  bar->fillspeed = 0.1f;
  f.solveAndGoOn();
  ASSERT_TRUE(f.runUntil([&] { return gm.pointsArrived() == 2; }, 2));
  EXPECT_FLOAT_EQ(bar->targetProgress, barValue(f) + 0.2f);
  f.solveAndGoOn();
  ASSERT_TRUE(f.runUntil([&] { return gm.pointsArrived() == 3; }, 2));
  const float third = barValue(f);
  EXPECT_LT(third, 0.4f) << "still growing towards the second point's target";
  EXPECT_FLOAT_EQ(bar->targetProgress, third + 0.2f);
  f.run(6);
  EXPECT_NEAR(barValue(f), third + 0.2f, 0.1f * f.frameTime() + 1e-5f);
  EXPECT_LT(barValue(f), 0.6f);
}

// The value passes each notch by a frame's growth, as the rule has it; the fill the player sees
// stops on the notch.
TEST(LevelPoints, TheDrawnFillStopsOnEachNotchThoughTheValuePassesIt) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(4, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  engine::GameObject* fill = f.find("progressFill");
  ASSERT_NE(fill, nullptr);
  const float full = gm.progressBar->fullWidth;
  auto drawnRight = [&] { return fill->position.x + fill->sprite->size.x / 2; };
  EXPECT_NEAR(fill->sprite->size.x, 0, 1e-6f) << "the first step at the start is not drawn";
  for (int k = 1; k <= 4; ++k) {
    f.solveAndGoOn();
    ASSERT_TRUE(f.runUntil([&] { return gm.pointsArrived() == k; }, 2));
    f.run(0.8);
    SCOPED_TRACE("after pattern " + std::to_string(k));
    EXPECT_GT(barValue(f), 0.2f * k + 1e-4f) << "the value itself passes the notch";
    EXPECT_NEAR(fill->sprite->size.x, full * 0.2f * k, 1e-4f);
    EXPECT_NEAR(drawnRight(), f.find("progressNotch" + std::to_string(k))->position.x, 1e-4f);
  }
}

TEST(LevelPoints, FiveSolvedPatternsEndTheLevelAndStoreIt) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(4, {0}, false, 1));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  playLevel(f, {0, 1, 0, 2});  // left 5, 4, 5, 3
  f.solveAndGoOn();            // and 5: 22 of 25
  EXPECT_TRUE(gm.gameHasFinished) << "the fifth solve keeps the board locked";
  EXPECT_FALSE(gm.progressStored()) << "the level is stored when the fifth point arrives";
  EXPECT_FALSE(f.shown("ENDGameObject"));
  EXPECT_TRUE(f.shown("NPCsObject"));
  ASSERT_TRUE(f.runUntil([&] { return gm.levelEnded(); }, 2));
  EXPECT_EQ(gm.pointsArrived(), 5);
  EXPECT_TRUE(f.shown("ENDGameObject"));
  EXPECT_FALSE(f.shown("NPCsObject"));
  EXPECT_FALSE(f.shown("PatternObject"));

  // Points: each point adds 1 plus every move left so far.
  const int expectedPoints = (1 + 5) + (1 + 9) + (1 + 14) + (1 + 17) + (1 + 22);
  EXPECT_EQ(gm.point, expectedPoints);
  const profile::User stored = f.storedUser();
  EXPECT_EQ(stored.lifes, 5);
  EXPECT_EQ(stored.points, expectedPoints);
  ASSERT_EQ(stored.planetDTO[0].levelDTOs.size(), 2u);
  EXPECT_EQ(stored.planetDTO[0].levelDTOs[0], (profile::LevelDTO{22, 0, 3}));
  EXPECT_EQ(stored.planetDTO[0].levelDTOs[1], (profile::LevelDTO{0, 1, 0}));
  EXPECT_EQ(f.find("finalPointText")->text(), std::to_string(expectedPoints));
  EXPECT_TRUE(f.log().contains("user"));
  EXPECT_EQ(f.timesPlayed("win"), 1);

  // The stars light one by one.
  f.run(0.15);
  EXPECT_FALSE(f.shown("startLeft"));
  f.run(0.1);
  EXPECT_TRUE(f.shown("startLeft"));
  EXPECT_FALSE(f.shown("startMiddle"));
  f.run(0.5);
  EXPECT_TRUE(f.shown("startMiddle"));
  EXPECT_FALSE(f.shown("startRight"));
  f.run(0.6);
  EXPECT_TRUE(f.shown("startRight"));

  ASSERT_TRUE(f.tap("NextGame"));
  EXPECT_EQ(f.scene(), "SelectLevel");
  EXPECT_EQ(f.storedUser(), stored) << "leaving stores nothing more";
}

struct StarsCase {
  const char* what;
  std::vector<int> budgets;
  std::vector<int> spent;
  bool middle, right;
  int stored;
};

// The panel's stars follow the same rule as the stored ones: left always, middle for two, right
// for three; 0 of 0 gives one star.
TEST(LevelPoints, EndPanelStarsFollowTheShareOfMovesLeft) {
  const StarsCase cases[] = {
      {"one: 5 of 25", {5, 5, 5, 5, 5}, {4, 4, 4, 4, 4}, false, false, 1},
      {"two: 15 of 25, 0.6 exactly", {5, 5, 5, 5, 5}, {2, 2, 2, 2, 2}, true, false, 2},
      {"three: 20 of 25", {5, 5, 5, 5, 5}, {1, 1, 1, 1, 1}, true, true, 3},
      {"nothing of nothing", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LevelFlow f;
    f.prepare(flowtest::recordWith(4, {0}));
    auto& gm = f.startLevel();
    f.useOneTurnPatterns(c.budgets);
    playLevel(f, c.spent);
    ASSERT_TRUE(f.runUntil([&] { return gm.levelEnded(); }, 2));
    EXPECT_EQ(gm.ENDGameObject->get<level::EndGamePanel>()->cantStars, static_cast<float>(c.stored));
    f.run(1.5);
    EXPECT_TRUE(f.shown("startLeft"));
    EXPECT_EQ(f.shown("startMiddle"), c.middle);
    EXPECT_EQ(f.shown("startRight"), c.right);
    EXPECT_EQ(f.storedUser().planetDTO[0].levelDTOs[0].cantStar, c.stored);
    EXPECT_TRUE(f.log().contains(std::to_string(c.stored)));
  }
}

struct StoreCase {
  const char* what;
  std::vector<int> stars;  // the last planet's levels before the win
  int planet, levelIndex, bestBefore;
  std::size_t levelsAfter;
  bool finished;
  int score, cantStar;
};

// What storing a won level does to the record, level by level (every pattern solved with 5 of 5
// left, after one idle move on the first: 24 of 25 left, three stars).
TEST(LevelPoints, StoringAWonLevel) {
  const StoreCase cases[] = {
      {"the last reached level unlocks the next", {0}, 0, 0, 0, 2, false, 24, 3},
      {"an earlier level appends nothing", {3, 2, 0}, 0, 1, 200, 3, false, 200, 3},
      {"level 8 opens level 9", {3, 3, 3, 3, 3, 3, 3, 3, 0}, 0, 8, 0, 10, false, 8 * 24, 3},
      {"level 9 finishes the planet", {3, 3, 3, 3, 3, 3, 3, 3, 3, 0}, 0, 9, 0, 10, true, 9 * 24, 3},
      {"planet 2 level 3 weighs six", {3, 3, 3, 0}, 2, 3, 0, 5, false, 6 * 24, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LevelFlow f;
    profile::User before = flowtest::recordWith(2, c.stars, false, c.planet + 1);
    before.points = 1000;
    before.planetDTO[static_cast<std::size_t>(c.planet)].levelDTOs[static_cast<std::size_t>(c.levelIndex)].score =
        c.bestBefore;
    f.prepare(before, c.planet, c.levelIndex);
    auto& gm = f.startLevel();
    f.useOneTurnPatterns({5, 5, 5, 5, 5});
    playLevel(f, {1, 0, 0, 0, 0});
    ASSERT_TRUE(f.runUntil([&] { return gm.levelEnded(); }, 2));

    const profile::User after = f.storedUser();
    const auto& planet = after.planetDTO[static_cast<std::size_t>(c.planet)];
    EXPECT_EQ(planet.levelDTOs.size(), c.levelsAfter);
    EXPECT_EQ(planet.hasFinished, c.finished);
    const auto& entry = planet.levelDTOs[static_cast<std::size_t>(c.levelIndex)];
    EXPECT_EQ(entry.score, c.score);
    EXPECT_EQ(entry.cantStar, c.cantStar);
    EXPECT_EQ(after.lifes, 3) << "the life spent on the level comes back";
    EXPECT_EQ(after.points, 1000 + gm.point);
    EXPECT_EQ(f.find("finalPointText")->text(), std::to_string(1000 + gm.point)) << "the total, not this level's";
  }
}

TEST(LevelPoints, AWorseReplayLowersTheStarsAndKeepsTheBestScore) {
  LevelFlow f;
  profile::User before = flowtest::recordWith(4, {3, 0});
  before.planetDTO[0].levelDTOs[0].score = 300;
  f.prepare(before, 0, 0);
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  playLevel(f, {4, 4, 4, 4, 4});
  ASSERT_TRUE(f.runUntil([&] { return gm.levelEnded(); }, 2));
  EXPECT_EQ(f.storedUser().planetDTO[0].levelDTOs[0], (profile::LevelDTO{300, 0, 1}));
  EXPECT_EQ(f.storedUser().planetDTO[0].levelDTOs.size(), 2u);
}

}  // namespace
