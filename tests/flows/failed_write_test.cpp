// Writes the store refuses (another program holds it): the action does not go on, says so, and stores nothing.
#include <gtest/gtest.h>

#include <string>

#include "flows/flow_fixture.h"
#include "flows/held_lock.h"
#include "flows/level_flow.h"
#include "flows/records.h"
#include "menus/next_planet.h"
#include "menus/play_script.h"
#include "platform/clock.h"
#include "platform/faulty_disk.h"
#include "profile/user.h"

namespace {

using flowtest::Flow;
using flowtest::keySnapshot;
using flowtest::recordWith;
using leveltest::LevelFlow;

using flowtest::HeldLock;

// Holds the store's lock during an action and checks that the scene stays put, the stored keys are
// unchanged and a message appears. The map tests go through openMap, which writes a record, the
// index of its last planet and level 0 before loading the map. Each test takes its lock only after
// its own setup writes. All but the won level then release it and repeat the tap, to show that a
// refusal does not block a later try.
void openMap(Flow& f, const profile::User& u) {
  f.store().setText("lastLifeUsed", platform::formatLocalTime(f.clock().now().plusSeconds(-20 * 60)));
  f.store().setText("user", profile::toJson(u));
  f.store().setInt("currentPlanetPattern", static_cast<int>(u.planetDTO.size()) - 1);
  f.store().setInt("currentLevel", 0);
  f.load("SelectLevel");
  f.frame();
}

// A hidden text gives a marker instead of its contents, so a message that is set but not shown
// cannot pass.
std::string message(Flow& f) { return f.shown("txt") ? f.find("txt")->text() : std::string("<hidden>"); }

TEST(FailedWrite, ALevelTapOnALockedStoreDoesNotStartTheLevel) {
  Flow f;
  openMap(f, recordWith(3, {3, 0}));
  // Taken before the lock, as the state every later comparison must match.
  const std::string before = keySnapshot(f.store());
  HeldLock lock(f.storePath());
  ASSERT_TRUE(f.tap("ManageLevelView1"));
  f.frame();
  EXPECT_EQ(f.scene(), "SelectLevel");
  EXPECT_EQ(keySnapshot(f.store()), before) << "no life spent, no level stored";
  EXPECT_EQ(message(f), menus::NextPlanet::kNotSavedMessage);

  lock.release();
  ASSERT_TRUE(f.tap("ManageLevelView1"));
  EXPECT_EQ(f.scene(), "Game");
  EXPECT_EQ(f.store().getInt("currentLevel", -1), 1);
  // The life is spent only now, 3 down to 2, together with the stored level.
  EXPECT_EQ(profile::parseUser(f.store().getText("user", ""))->lifes, 2);
}

TEST(FailedWrite, TheNextPlanetOnALockedStoreStaysOnTheMap) {
  Flow f;
  openMap(f, recordWith(5, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, true));
  const std::string before = keySnapshot(f.store());
  HeldLock lock(f.storePath());
  ASSERT_TRUE(f.tap("NextPlanet"));
  f.frame();
  EXPECT_EQ(f.scene(), "SelectLevel");
  EXPECT_EQ(keySnapshot(f.store()), before);
  EXPECT_EQ(message(f), menus::NextPlanet::kNotSavedMessage);

  lock.release();
  ASSERT_TRUE(f.tap("NextPlanet"));
  EXPECT_EQ(f.scene(), "Progress");
  // The default of -1 makes a missing key fail instead of passing for a planet.
  EXPECT_EQ(f.store().getInt("currentPlanetPattern", -1), 1);
}

TEST(FailedWrite, AFirstRecordThatCannotBeWrittenKeepsPlayOnTheMenu) {
  Flow f;
  {
    // Held before the launch, so that no record can be written on the way to the menu. Leaving
    // this block frees the store for the second tap.
    HeldLock lock(f.storePath());
    f.launch();
    EXPECT_FALSE(f.store().has("user"));
    // The menu stays silent until the player asks to play.
    EXPECT_FALSE(f.shown("notSaved"));
    ASSERT_TRUE(f.tap("playScript"));
    EXPECT_EQ(f.scene(), "Menu");
    EXPECT_TRUE(f.shown("notSaved"));
    EXPECT_EQ(f.find("notSaved")->text(), menus::playScript::kNotSavedMessage);
    EXPECT_FALSE(f.store().has("user"));
  }
  ASSERT_TRUE(f.tap("playScript"));
  EXPECT_EQ(f.scene(), "Intro");
  ASSERT_TRUE(profile::parseUser(f.store().getText("user", "")).ok());
}

// The fifth point lands while the store is held: the win is not stored and the level says so
// instead of showing stars that were never kept.
TEST(FailedWrite, AWonLevelThatCannotBeStoredSaysSo) {
  LevelFlow f;
  f.prepare(recordWith(4, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  // Taken once the level is running, so whatever starting it stored is already included.
  const std::string before = keySnapshot(f.store());
  HeldLock lock(f.storePath());
  for (int k = 0; k < 5; ++k) f.solveAndGoOn();
  // Stops on either outcome, so a level that ended anyway fails the checks below rather than
  // running out the 10 s.
  ASSERT_TRUE(f.runUntil([&] { return !gm.recordProblem().empty() || gm.levelEnded(); }, 10));
  EXPECT_FALSE(gm.levelEnded());
  EXPECT_FALSE(gm.progressStored());
  EXPECT_FALSE(f.shown("ENDGameObject"));
  EXPECT_TRUE(f.shown("problemPanel"));
  EXPECT_NE(f.find("problemText")->text().find("could not be saved"), std::string::npos)
      << f.find("problemText")->text();
  EXPECT_EQ(keySnapshot(f.store()), before);
  EXPECT_EQ(gm.user.lifes, 4) << "the copy is what the store holds";
}

// The fifth point lands on a disk whose syncs fail. When the commit's frames stayed in the -wal
// (the disk keeps failing, so nothing can take them out again) the win is in the file: the level
// shows it as won, and so does the next start. When the failure lost them (one sync failed, and
// closing the store went on without them) the level says it counts as not won, and the next
// start agrees.
TEST(FailedWrite, AWinWhoseSyncFailedIsShownAsTheFileHoldsIt) {
  testing_support::FaultyDisk::install();
  for (const int failingSyncs : {-1, 1}) {
    const bool kept = failingSyncs < 0;
    SCOPED_TRACE(kept ? "every sync fails" : "one sync fails");
    LevelFlow f;
    f.prepare(recordWith(4, {0}));
    auto& gm = f.startLevel();
    f.useOneTurnPatterns({5, 5, 5, 5, 5});
    testing_support::FaultyDisk::failWalSyncs(failingSyncs);
    for (int k = 0; k < 5; ++k) f.solveAndGoOn();
    ASSERT_TRUE(f.runUntil([&] { return !gm.recordProblem().empty() || gm.levelEnded(); }, 10));
    EXPECT_EQ(gm.progressStored(), kept);
    EXPECT_EQ(f.shown("ENDGameObject"), kept);
    EXPECT_EQ(f.shown("problemPanel"), !kept);
    const auto shownNow = profile::parseUser(f.store().getText("user", ""));
    ASSERT_TRUE(shownNow.ok());
    EXPECT_EQ(shownNow->planetDTO[0].levelDTOs.size(), kept ? 2u : 1u) << "read now";

    f.quit();
    testing_support::FaultyDisk::heal();
    f.relaunch();
    const auto atNextStart = profile::parseUser(f.store().getText("user", ""));
    ASSERT_TRUE(atNextStart.ok());
    EXPECT_EQ(atNextStart->planetDTO[0].levelDTOs.size(), kept ? 2u : 1u) << "at the next start";
    EXPECT_EQ(atNextStart->lifes, kept ? 5 : 4);
  }
}

}  // namespace
