// The two video buttons over a network the test drives: nothing before the load, the reward
// granted by the frame after it was earned (raised off the main loop), once per object.
#include <gtest/gtest.h>

#include <string>

#include "flows/held_lock.h"
#include "flows/level_flow.h"
#include "flows/records.h"
#include "level/game_manager.h"
#include "profile/earn_life.h"
#include "services/fake_sdks.h"
#include "services/watch_video.h"

namespace {

using servicestest::FakeAd;
using servicestest::FakeAds;

// The network outlives the scene's objects, which hold its ads.
struct Level {
  // Members are destroyed in reverse order, so the flow and its scene go first. Swapping the two
  // would destroy the network while ads made from it are still held.
  FakeAds network;
  leveltest::LevelFlow flow;
};

// Runs a level with budgets of two moves until the offer panel shows.
level::GameManager& outOfMoves(Level& l) {
  l.flow.prepare(flowtest::recordWith(3, {0}));
  auto& gm = l.flow.startLevel();
  // Two spent moves use up the first budget of two, which brings up the offer.
  l.flow.useOneTurnPatterns({2, 2, 2, 2, 2});
  l.flow.spendMove();
  l.flow.spendMove();
  EXPECT_TRUE(l.flow.shown("WinMovesObject"));
  return gm;
}

// Comparing the level's pointer with the network's one live ad shows that the level holds that
// very object and that no second load was started.
TEST(LevelVideo, StartUpLoadsOneVideoOfTheLevelsUnit) {
  Level l;
  auto& gm = outOfMoves(l);
  EXPECT_EQ(l.network.initializations, 1);
  ASSERT_EQ(l.network.live.size(), 1u);
  EXPECT_EQ(l.network.live[0]->unit, level::GameManager::kAdUnitId);
  EXPECT_EQ(gm.rewardedAd.get(), l.network.live[0]);
  EXPECT_EQ(gm.rewardedAd->state(), ads::AdState::Loading);
}

TEST(LevelVideo, ATapBeforeTheLoadDoesNothingThenATapShowsIt) {
  Level l;
  auto& gm = outOfMoves(l);
  FakeAd* ad = l.network.ad(level::GameManager::kAdUnitId);
  ASSERT_TRUE(l.flow.tap("WinMovies"));
  // The tap itself succeeds because the button is still there to be hit; what must not happen is a
  // show.
  EXPECT_EQ(ad->shows, 0);
  EXPECT_EQ(l.flow.find("WinMovies")->text(), "Loading video\u2026");
  EXPECT_LT(l.flow.find("WinMovies")->sprite->tint.a, 1.0f) << "it looks unavailable";
  EXPECT_TRUE(l.flow.shown("WinMovesObject"));

  // Finishing the load changes the ad alone. The caption and tint follow in the next frame, so the
  // frame has to come before the checks.
  ad->finishLoad(true);
  l.flow.frame();
  EXPECT_EQ(l.flow.find("WinMovies")->text(), "Watch video");
  EXPECT_EQ(l.flow.find("WinMovies")->sprite->tint.a, 1.0f);
  ASSERT_TRUE(l.flow.tap("WinMovies"));
  EXPECT_EQ(ad->shows, 1);
  EXPECT_TRUE(gm.gameHasFinished) << "nothing is granted before the reward";
}

TEST(LevelVideo, TheRewardGivesFiveMovesOnTheNextFrameThenTheLosePanel) {
  Level l;
  auto& gm = outOfMoves(l);
  FakeAd* ad = l.network.ad(level::GameManager::kAdUnitId);
  ad->finishLoad(true);
  l.flow.frame();
  ASSERT_TRUE(l.flow.tap("WinMovies"));

  // Stands in for the network's callback, which may come off the main loop. The checks before the
  // next frame show that it leaves the scene's state alone: the moves stay at 0 and the game stays
  // finished.
  ad->earn();
  EXPECT_TRUE(gm.IsEarned) << "the handler only sets the flag";
  EXPECT_TRUE(gm.gameHasFinished);
  EXPECT_EQ(gm.cantMoves, 0);
  l.flow.frame();
  // The frame clears the flag as it grants the moves, so a later frame does not grant them again.
  EXPECT_FALSE(gm.IsEarned);
  EXPECT_EQ(gm.cantMoves, 5);
  EXPECT_EQ(l.flow.find("cantMovesText")->text(), "5");
  EXPECT_FALSE(gm.gameHasFinished);
  EXPECT_TRUE(gm.hasSawAdd);
  EXPECT_FALSE(l.flow.shown("WinMovesObject"));
  EXPECT_TRUE(l.flow.shown("NPCsObject"));
  EXPECT_TRUE(l.flow.shown("PatternObject"));

  // Four of the five granted moves leave one, and the game goes on. The fifth ends it with the
  // lose panel instead of a second offer, since the video has already been seen.
  for (int k = 0; k < 4; ++k) l.flow.spendMove();
  EXPECT_FALSE(l.flow.shown("LoseGameObject"));
  l.flow.spendMove();
  EXPECT_TRUE(l.flow.shown("LoseGameObject"));
  EXPECT_FALSE(l.flow.shown("WinMovesObject"));
}

TEST(LevelVideo, ASecondTapAfterTheVideoDoesNothing) {
  Level l;
  outOfMoves(l);
  FakeAd* ad = l.network.ad(level::GameManager::kAdUnitId);
  ad->finishLoad(true);
  l.flow.frame();
  ASSERT_TRUE(l.flow.tap("WinMovies"));
  // No reward was earned between the taps, so it is the showing that spends the button, not the
  // grant.
  ASSERT_TRUE(l.flow.tap("WinMovies"));
  EXPECT_EQ(ad->shows, 1);
  EXPECT_EQ(l.flow.find("WinMovies")->text(), "Video watched");
}

TEST(LevelVideo, NoFillLeavesTheOfferWithoutEffect) {
  Level l;
  auto& gm = outOfMoves(l);
  FakeAd* ad = l.network.ad(level::GameManager::kAdUnitId);
  // False reports a load that ended without a video. The tap after it must change the caption and
  // leave the offer open.
  ad->finishLoad(false);
  l.flow.frame();
  ASSERT_TRUE(l.flow.tap("WinMovies"));
  EXPECT_EQ(ad->shows, 0);
  EXPECT_EQ(l.flow.find("WinMovies")->text(), "No video available");
  EXPECT_TRUE(gm.gameHasFinished);
  EXPECT_TRUE(l.flow.shown("WinMovesObject"));
}

TEST(LevelVideo, WithoutANetworkTheLevelPlaysAndTheButtonSaysSo) {
  // No FakeAds is made here, so the level gets no ad object at all. The tap therefore has to work
  // with a null rewardedAd and give the same caption as no fill.
  leveltest::LevelFlow flow;
  flow.prepare(flowtest::recordWith(3, {0}));
  auto& gm = flow.startLevel();
  EXPECT_EQ(gm.rewardedAd, nullptr);
  flow.useOneTurnPatterns({1, 1, 1, 1, 1});
  flow.spendMove();
  ASSERT_TRUE(flow.tap("WinMovies"));
  EXPECT_EQ(flow.find("WinMovies")->text(), "No video available");
  EXPECT_TRUE(flow.shown("WinMovesObject"));
}

// The planet map with no life left and its out-of-lives panel open.
struct Map {
  // Declared before the flow for the same reason as in Level: it must be destroyed after the
  // scene's objects.
  FakeAds network;
  flowtest::Flow flow;
};

// Returns the record exactly as stored, so that a test can compare it with what is there after the
// refill. The name, email and points are filled in so that a refill which rebuilt the record,
// rather than changing its lives, would be noticed. The store is written before the scene loads,
// because the map opens from it; tapping a level with no life left then brings up the panel.
profile::User outOfLives(Map& m) {
  profile::User u = flowtest::recordWith(0, {3, 2, 0});
  u.name = "Ada";
  u.email = "ada@example.org";
  u.points = 1234;
  profile::storeUser(m.flow.store(), u);
  m.flow.store().setInt("currentPlanetPattern", 0);
  m.flow.store().setText("lastLifeUsed", "2024-03-10T11:40:00+01:00");
  m.flow.load("SelectLevel");
  m.flow.frame();
  EXPECT_TRUE(m.flow.tap("ManageLevelView0"));
  EXPECT_TRUE(m.flow.shown("moreLifes"));
  return u;
}

TEST(LivesVideo, TheRewardRefillsTheLivesKeepsTheRestAndReopensTheMap) {
  Map m;
  const profile::User before = outOfLives(m);
  FakeAd* ad = m.network.ad(services::WatchVideo::kAdUnitId);
  ASSERT_NE(ad, nullptr) << "the button loads its video when the panel first shows";
  ASSERT_TRUE(m.flow.tap("WatchVideo"));
  EXPECT_EQ(ad->shows, 0) << "not loaded yet";
  ad->finishLoad(true);
  m.flow.frame();
  ASSERT_TRUE(m.flow.tap("WatchVideo"));
  EXPECT_EQ(ad->shows, 1);
  // Taken just before the reward. If each object afterwards has a higher serial, the whole scene
  // was built anew, which the unchanged scene name could not show.
  const std::uint64_t serial = m.flow.newestSerial();

  ad->earn();
  m.flow.frame();
  EXPECT_EQ(m.flow.scene(), "SelectLevel");
  EXPECT_TRUE(m.flow.allNewerThan(serial)) << "the map was loaded again";
  profile::User after = profile::loadUser(m.flow.store()).user;
  EXPECT_EQ(after.lifes, 5);
  // Putting the old count of lives back lets one comparison of the JSON cover the other fields.
  after.lifes = before.lifes;
  EXPECT_EQ(profile::toJson(after), profile::toJson(before)) << "every other field is kept";
  // The refill leaves the time of the last used life as it was.
  EXPECT_EQ(m.flow.store().getText("lastLifeUsed", ""), "2024-03-10T11:40:00+01:00");

  // The countdown finds full lives and stops.
  m.flow.run(2);
  EXPECT_EQ(m.flow.find("livesText")->text(), "5");
  EXPECT_FALSE(m.flow.shown("timeRemaind"));
  EXPECT_EQ(profile::loadUser(m.flow.store()).user.lifes, 5);
}

// The reward comes in while the store cannot be written. The lives must stay owed on the button,
// and a later tap must pay them out without another video.
TEST(LivesVideo, LivesTheStoreRefusesAreOwedAndTheButtonTriesAgain) {
  Map m;
  const profile::User before = outOfLives(m);
  FakeAd* ad = m.network.ad(services::WatchVideo::kAdUnitId);
  ad->finishLoad(true);
  m.flow.frame();
  ASSERT_TRUE(m.flow.tap("WatchVideo"));
  {
    // Holds the store's lock until the block ends, so each save inside it is refused.
    flowtest::HeldLock lock(m.flow.storePath());
    ad->earn();
    m.flow.frame();
    // A second frame shows that the owed state lasts beyond the frame that first tried to save.
    m.flow.frame();
    EXPECT_EQ(m.flow.scene(), "SelectLevel");
    EXPECT_TRUE(m.flow.shown("moreLifes")) << "the map stays, with the panel";
    EXPECT_EQ(m.flow.find("WatchVideo")->text(), services::WatchVideo::kRetryCaption);
    EXPECT_EQ(m.flow.find("watchVideoText")->text(), services::WatchVideo::kNotSavedNote);
    EXPECT_EQ(m.flow.find("WatchVideo")->sprite->tint.a, 1.0f) << "it looks ready to tap";
    ASSERT_TRUE(m.flow.tap("WatchVideo"));  // still locked: still owed
    EXPECT_TRUE(m.flow.shown("moreLifes"));
    EXPECT_EQ(ad->shows, 1) << "no second video";
  }
  // The lock is gone by now, yet the record still has no lives: nothing was half written, and the
  // release alone does not trigger a save.
  EXPECT_EQ(profile::loadUser(m.flow.store()).user.lifes, 0);
  const std::uint64_t serial = m.flow.newestSerial();
  // No new reward is raised here, so the lives can come only from the debt the button kept.
  ASSERT_TRUE(m.flow.tap("WatchVideo"));
  EXPECT_TRUE(m.flow.allNewerThan(serial)) << "the map was loaded again";
  profile::User after = profile::loadUser(m.flow.store()).user;
  EXPECT_EQ(after.lifes, 5);
  after.lifes = before.lifes;
  EXPECT_EQ(profile::toJson(after), profile::toJson(before));
}

TEST(LivesVideo, ASecondTapAfterTheVideoDoesNothing) {
  Map m;
  outOfLives(m);
  FakeAd* ad = m.network.ad(services::WatchVideo::kAdUnitId);
  ad->finishLoad(true);
  m.flow.frame();
  ASSERT_TRUE(m.flow.tap("WatchVideo"));
  ASSERT_TRUE(m.flow.tap("WatchVideo"));
  EXPECT_EQ(ad->shows, 1);
  EXPECT_EQ(m.flow.scene(), "SelectLevel");
  EXPECT_EQ(profile::loadUser(m.flow.store()).user.lifes, 0) << "no reward, no lives";
}

TEST(LivesVideo, AnUnreadableRecordIsNeverReplaced) {
  Map m;
  outOfLives(m);
  // Spoils the record after the map has opened from a good one, so the scene itself is sound.
  m.flow.store().setText("user", "{not json");
  // A button created over the unreadable record, whose reward then comes in.
  auto& late = m.flow.engine().create("lateWatchVideo").add<services::WatchVideo>();
  // Sets the flag as the reward handler would, without going through an ad. The next frame then
  // tries to refill from a record it cannot parse.
  late.IsEarned = true;
  m.flow.frame();
  // Saving five lives would mean writing a whole new record over text that might still be
  // recovered, so the text must stay exactly as it was.
  EXPECT_EQ(m.flow.store().getText("user", ""), "{not json");
  EXPECT_TRUE(m.flow.log().contains("watch video: no readable player record; lives not refilled"));
  EXPECT_EQ(m.flow.scene(), "SelectLevel");
}

}  // namespace
