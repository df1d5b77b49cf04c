// Points that arrive late or together: the level ends with the point of its fifth pattern, and
// it is stored and ended once, whatever holds the board lock when an earlier point arrives.
#include <gtest/gtest.h>

#include <functional>

#include "flows/level_flow.h"

namespace {

using leveltest::LevelFlow;

// A point of the first pattern still flying while the second is solved arrives during that
// solve's lock: it only counts its point.
TEST(LevelRace, AnEarlyPatternsPointArrivingDuringALaterLockDoesNotEndTheLevel) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(4, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  const std::string before = f.store().getText("user", "");

  f.setFlightSeconds(30.0f);
  f.solveAndGoOn();
  f.solve();  // second pattern solved: the board is locked for 0.1 s
  ASSERT_TRUE(gm.gameHasFinished);
  ASSERT_EQ(f.pointsInFlight(), 2);
  // The first pattern's point reaches the bar inside that tenth of a second.
  f.land(*f.oldestPointInFlight());
  f.frame();
  ASSERT_TRUE(gm.gameHasFinished) << "still inside the lock";
  ASSERT_EQ(gm.pointsArrived(), 1);
  EXPECT_FALSE(gm.levelEnded());
  EXPECT_FALSE(gm.progressStored());
  EXPECT_FALSE(f.shown("ENDGameObject"));
  EXPECT_EQ(f.store().getText("user", ""), before);
}

// The fourth point lands after the fifth solve has locked the board for good: the level goes on
// until the fifth point lands, and the stored total holds all five.
TEST(LevelRace, ALatePointOfTheFourthPatternWaitsForTheFifth) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(4, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  for (int k = 0; k < 3; ++k) f.solveAndGoOn();
  ASSERT_TRUE(f.runUntil([&] { return gm.pointsArrived() == 3; }, 3));

  f.setFlightSeconds(2.0f);
  f.solveAndGoOn();  // the fourth point takes its time
  f.setFlightSeconds(4.0f);
  f.solve();  // the fifth solve: the board stays locked
  ASSERT_TRUE(f.runUntil([&] { return gm.pointsArrived() == 4; }, 5));
  EXPECT_TRUE(gm.gameHasFinished);
  EXPECT_FALSE(gm.levelEnded()) << "the fourth point does not end the level";
  EXPECT_FALSE(gm.progressStored());
  EXPECT_FALSE(f.shown("ENDGameObject"));

  ASSERT_TRUE(f.runUntil([&] { return gm.levelEnded(); }, 5));
  EXPECT_EQ(gm.pointsArrived(), 5);
  EXPECT_EQ(level::GameManagerTestSeam::storeCount(gm), 1);
  EXPECT_EQ(f.storedUser().points, gm.point) << "the stored total includes the fifth point";
}

// Two points that touch each other in the air do not count as arrived: only the bar makes a
// point arrive, so neither adds its point, fills the bar or goes away early.
TEST(LevelRace, TwoPointsTouchingInTheAirDoNotArrive) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(4, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  f.setFlightSeconds(30.0f);
  f.solveAndGoOn();
  f.solveAndGoOn();
  ASSERT_EQ(f.pointsInFlight(), 2);
  const int pointsBefore = gm.point;
  // Both held still on one spot away from the bar.
  const engine::Vec3 spot = gm.movesPanel->worldPosition();
  for (auto* o : f.engine().objects()) {
    if (o == gm.scoreAnimation || o->removed() || o->get<level::GettingPoint>() == nullptr) continue;
    o->get<level::PointFlight>()->duration = 1e-6f;
    o->setWorldPosition(spot);
  }
  f.frames(3);
  EXPECT_EQ(f.pointsInFlight(), 2);
  EXPECT_EQ(gm.pointsArrived(), 0);
  EXPECT_EQ(gm.point, pointsBefore);

  while (engine::GameObject* p = f.oldestPointInFlight()) {
    f.land(*p);
    f.frames(2);
  }
  EXPECT_EQ(gm.pointsArrived(), 2) << "each arrives once, at the bar";
}

// Two points in the air at the fifth solve: both arrive after it; the level is stored once,
// with one life back, and ended once.
TEST(LevelRace, TwoPointsInFlightAtTheFifthSolveStoreTheLevelOnce) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(2, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  for (int k = 0; k < 3; ++k) f.solveAndGoOn();
  ASSERT_TRUE(f.runUntil([&] { return gm.pointsArrived() == 3; }, 3));

  f.setFlightSeconds(1.5f);
  f.solveAndGoOn();
  f.solve();
  ASSERT_EQ(f.pointsInFlight(), 2);
  ASSERT_TRUE(gm.gameHasFinished);
  ASSERT_TRUE(f.runUntil([&] { return f.pointsInFlight() == 0; }, 5));
  f.run(0.5);

  EXPECT_TRUE(gm.levelEnded());
  EXPECT_EQ(level::GameManagerTestSeam::storeCount(gm), 1);
  EXPECT_EQ(level::GameManagerTestSeam::endCount(gm), 1);
  const profile::User stored = f.storedUser();
  EXPECT_EQ(stored.lifes, 3) << "one life back, not two";
  EXPECT_EQ(stored.points, gm.point) << "points added once";
  EXPECT_EQ(stored.planetDTO[0].levelDTOs.size(), 2u);
  int userLines = 0;
  for (const auto& line : f.log().lines()) userLines += line == "user";
  EXPECT_EQ(userLines, 1);

  // A later call from a scene control changes nothing either.
  gm.winGame();
  EXPECT_EQ(level::GameManagerTestSeam::storeCount(gm), 1);
  EXPECT_EQ(level::GameManagerTestSeam::endCount(gm), 1);
  EXPECT_EQ(f.storedUser(), stored);
}

// A point that arrives while the moves of a later pattern have run out (the lock of the offer)
// does not end the level either.
TEST(LevelRace, APointArrivingOverTheOfferOnlyCounts) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(4, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 1, 5, 5, 5});
  const std::string before = f.store().getText("user", "");
  f.setFlightSeconds(2.0f);
  f.solveAndGoOn();
  f.spendMove();
  ASSERT_TRUE(f.shown("WinMovesObject"));
  ASSERT_TRUE(f.runUntil([&] { return gm.pointsArrived() == 1; }, 4));
  EXPECT_FALSE(gm.levelEnded());
  EXPECT_TRUE(f.shown("WinMovesObject"));
  EXPECT_FALSE(f.shown("ENDGameObject"));
  EXPECT_EQ(f.store().getText("user", ""), before);
}

// The store changed under the level, as another copy of the game on the same store changes it.
// The win is filed under the level this scene was opened for, on the record as it is stored at
// the win; a stored record that no longer holds that level is not written through, and the scene
// says so.
TEST(LevelRace, AWinIsFiledUnderTheLevelOpenedOnTheRecordAsStored) {
  struct Case {
    const char* what;
    std::function<void(LevelFlow&)> meanwhile;
    bool stored;
    std::string userAfter;  // empty: as it was before the win
  };
  const auto otherLevel = [](LevelFlow& f) { f.store().setInt("currentLevel", 4); };
  const auto lifeRegained = [](LevelFlow& f) {
    profile::User u = flowtest::recordWith(4, {0});
    u.lifes = 2;  // another copy spent two lives and regained none
    u.points = 40;
    f.store().setText("user", profile::toJson(u));
  };
  const auto shorterRecord = [](LevelFlow& f) {
    profile::User u = flowtest::recordWith(4, {});
    f.store().setText("user", profile::toJson(u));
  };
  profile::User wonLevel0 = flowtest::recordWith(5, {3, 0});
  wonLevel0.planetDTO[0].levelDTOs[0].score = 25;
  wonLevel0.planetDTO[0].levelDTOs[1].score = 0;
  wonLevel0.points = 100;
  profile::User onTheStored = wonLevel0;
  onTheStored.lifes = 3;
  onTheStored.points = 140;
  const std::vector<Case> cases = {
      {"another level opened meanwhile", otherLevel, true, profile::toJson(wonLevel0)},
      {"lives and points changed meanwhile", lifeRegained, true, profile::toJson(onTheStored)},
      {"the level is gone from the stored record", shorterRecord, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelFlow f;
    f.prepare(flowtest::recordWith(4, {0}));
    auto& gm = f.startLevel();
    f.useOneTurnPatterns({5, 5, 5, 5, 5});
    c.meanwhile(f);
    const std::string before = f.store().getText("user", "");
    for (int k = 0; k < 5; ++k) f.solveAndGoOn();
    f.run(2);
    EXPECT_EQ(gm.progressStored(), c.stored);
    EXPECT_EQ(f.store().getText("user", ""), c.stored ? c.userAfter : before);
    EXPECT_EQ(f.shown("problemPanel"), !c.stored);
    EXPECT_EQ(f.shown("ENDGameObject"), c.stored);
  }
}

}  // namespace
