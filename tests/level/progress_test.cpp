// The record update of a won level: stars, best score, total, unlocking, the life back, bad indexes.
#include "level/progress.h"

#include <gtest/gtest.h>

#include "profile/user.h"

namespace {

using profile::LevelDTO;
using profile::Planets;
using profile::User;

// A record with `planets` planets; the last one has `levels` levels reached, the others all ten.
User recordWith(int planets, int levels, int lifes = 4, int points = 0) {
  User u;
  u.id = "p";
  u.lifes = lifes;
  u.points = points;
  for (int p = 0; p < planets; ++p) {
    Planets planet;
    planet.planetNumber = p;
    // Only the last planet is cut to `levels`. The earlier ones are filled, because a later planet
    // is reached through ten levels on each before it.
    const int count = p + 1 == planets ? levels : 10;
    // The fields run best score, level number, stars, so a level that is reached but not yet won
    // is {0, l, 0}.
    for (int l = 0; l < count; ++l) planet.levelDTOs.push_back(LevelDTO{0, l, 0});
    // The last planet stays unfinished even with ten levels, which leaves the finishing to the win
    // under test.
    planet.hasFinished = count == 10 && p + 1 < planets;
    u.planetDTO.push_back(planet);
  }
  return u;
}

// `left` out of `total` decides the stars, `left` alone goes into the score, and `point` is added
// to the user's running points.
level::WonLevel won(int planet, int levelIndex, int left, int total, int point) {
  return level::WonLevel{planet, levelIndex, left, total, point};
}

TEST(RecordWin, WinningTheLastReachedLevelUnlocksTheNext) {
  const User before = recordWith(1, 1, 4, 10);
  // 4 of 5 left is 0.8, above 0.6, so three stars. Both indexes are 0 and weigh as 1, so the score
  // is 4. Points go from 10 to 40 and lives from 4 to 5.
  auto r = level::recordWin(before, won(0, 0, 4, 5, 30));
  ASSERT_TRUE(r) << r.error();
  const auto& levels = r->user.planetDTO[0].levelDTOs;
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1], (LevelDTO{0, 1, 0}));
  EXPECT_EQ(levels[0], (LevelDTO{4, 0, 3}));
  EXPECT_TRUE(r->unlockedNext);
  EXPECT_FALSE(r->finishedPlanet);
  EXPECT_EQ(r->user.lifes, 5);
  EXPECT_EQ(r->user.points, 40);
  EXPECT_EQ(r->points, 40);
  EXPECT_EQ(r->cantStar, 3);
  EXPECT_EQ(r->score, 4);
  EXPECT_EQ(before.planetDTO[0].levelDTOs.size(), 1u) << "the input record is only read";
}

// The life given back never lifts the lives above five (a level opened straight from the game
// scene spent none) nor keeps a damaged negative count.
TEST(RecordWin, TheLifeBackStaysWithinZeroToFive) {
  // The count is held at zero before the life is added: -3 gives 1, not -2. At the top, 9 comes
  // down to 5.
  const std::pair<int, int> cases[] = {{0, 1}, {4, 5}, {5, 5}, {9, 5}, {-3, 1}};
  for (const auto& [lifes, after] : cases) {
    auto r = level::recordWin(recordWith(1, 1, lifes), won(0, 0, 1, 5, 1));
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->user.lifes, after) << lifes;
  }
}

TEST(RecordWin, ReplayingAnEarlierLevelAppendsNothing) {
  // Four levels are reached and index 1 is not the last of them, so its successor already exists.
  auto r = level::recordWin(recordWith(1, 4), won(0, 1, 2, 5, 3));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->user.planetDTO[0].levelDTOs.size(), 4u);
  EXPECT_FALSE(r->unlockedNext);
}

TEST(RecordWin, LevelEightAppendsNineAndNineFinishesThePlanet) {
  auto eight = level::recordWin(recordWith(1, 9), won(0, 8, 1, 5, 1));
  ASSERT_TRUE(eight);
  ASSERT_EQ(eight->user.planetDTO[0].levelDTOs.size(), 10u);
  EXPECT_EQ(eight->user.planetDTO[0].levelDTOs[9].levelNumber, 9);
  EXPECT_FALSE(eight->user.planetDTO[0].hasFinished);

  // Goes on from the returned record, since level 9 is there only because the win of level 8
  // appended it.
  auto nine = level::recordWin(eight->user, won(0, 9, 1, 5, 1));
  ASSERT_TRUE(nine);
  EXPECT_EQ(nine->user.planetDTO[0].levelDTOs.size(), 10u);
  EXPECT_TRUE(nine->user.planetDTO[0].hasFinished);
  EXPECT_TRUE(nine->finishedPlanet);
  EXPECT_FALSE(nine->unlockedNext);
}

TEST(RecordWin, BestScoreKeptStarsReplaced) {
  User u = recordWith(1, 3);
  // A stored best of 20 with three stars. 1 of 5 left scores 1 and earns one star: the 20 stays,
  // the stars drop. 25 of 30 left beats both.
  u.planetDTO[0].levelDTOs[1] = LevelDTO{20, 1, 3};
  auto worse = level::recordWin(u, won(0, 1, 1, 5, 2));
  ASSERT_TRUE(worse);
  EXPECT_EQ(worse->user.planetDTO[0].levelDTOs[1], (LevelDTO{20, 1, 1}));
  auto better = level::recordWin(u, won(0, 1, 25, 30, 2));
  ASSERT_TRUE(better);
  EXPECT_EQ(better->user.planetDTO[0].levelDTOs[1], (LevelDTO{25, 1, 3}));
}

TEST(RecordWin, ScoreWeighsPlanetAndLevel) {
  struct Case {
    int planet, levelIndex, left, score;
  };
  // Score is moves left times planet index times level index, with index 0 counting as 1: 5 x 2 x
  // 3 = 30, and 5 x 3 x 1 = 15.
  const Case cases[] = {{0, 0, 5, 5}, {0, 1, 5, 5}, {2, 3, 5, 30}, {1, 0, 5, 5}, {3, 0, 5, 15}};
  for (const auto& c : cases) {
    auto r = level::recordWin(recordWith(c.planet + 1, c.levelIndex + 1), won(c.planet, c.levelIndex, c.left, 25, 0));
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->score, c.score) << c.planet << "/" << c.levelIndex;
  }
}

TEST(RecordWin, StarsFollowTheSameRuleAsThePanel) {
  struct Case {
    int left, total, stars;
  };
  // 3 of 5 is exactly 0.6 in float and not above it, so two stars. With a total of zero, 0/0 is
  // not a number and gets one star, while 2/0 is infinite and gets three.
  const Case cases[] = {{1, 5, 1}, {3, 5, 2}, {4, 5, 3}, {0, 5, 1}, {0, 0, 1}, {2, 0, 3}};
  for (const auto& c : cases) {
    auto r = level::recordWin(recordWith(1, 1), won(0, 0, c.left, c.total, 0));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->user.planetDTO[0].levelDTOs[0].cantStar, c.stars) << c.left << "/" << c.total;
  }
}

TEST(RecordWin, IndexesOutsideTheRecordAreRefused) {
  struct Case {
    int planet, levelIndex;
    const char* names;
  };
  // The record holds planet 0 with levels 0 and 1, so planet 1 and level 2 are the first indexes
  // past the end.
  const Case cases[] = {{1, 0, "planet 1"}, {-1, 0, "planet -1"}, {0, 2, "level 2"}, {0, -1, "level -1"}};
  const User u = recordWith(1, 2);
  for (const auto& c : cases) {
    auto r = level::recordWin(u, won(c.planet, c.levelIndex, 3, 5, 9));
    ASSERT_FALSE(r) << c.planet << "/" << c.levelIndex;
    EXPECT_NE(r.error().find(c.names), std::string::npos) << r.error();
  }
  EXPECT_FALSE(level::recordWin(User{}, won(0, 0, 1, 1, 1))) << "a record without planets";
}

}  // namespace
