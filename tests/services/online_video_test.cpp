// The rewarded video over HTTP against the stand-in: the house ad played to its reward, raised on
// the advertising layer's own thread; no fill, failure, slowness and a video closed early; and
// scenes left while a load, a video and a sign-in are each under way.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "flows/records.h"
#include "level/game_manager.h"
#include "services/online_fixture.h"
#include "services/watch_video.h"

namespace {

using servicestest::Online;

// Runs the level and lives videos through real HTTP calls, with the answers arriving off the main
// loop. Each test builds an Online, uses its flow to reach an offer, and pumps until the ad or
// player reports the state it needs; checking sooner would race the load. outOfMoves gives each
// pattern a budget of one, so a single spent move opens the offer panel. The level it returns
// belongs to its scene, so the reference must not be used after another scene loads. The later
// tests leave scenes with calls still open, then join the HTTP threads and run frames so that late
// answers are delivered.
level::GameManager& outOfMoves(Online& o) {
  auto& f = o.flow();
  f.prepare(flowtest::recordWith(3, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({1, 1, 1, 1, 1});
  f.spendMove();
  EXPECT_TRUE(f.shown("WinMovesObject"));
  return gm;
}

// The fault is keyed by the level's ad unit, so it is that unit's load that misbehaves. Port 0
// lets the system pick a free port.
standin::Options faulty(const std::string& fault, double slowSeconds = 4) {
  return {.port = 0,
          .usersFile = {},
          .dataDir = {},
          .appId = "hexspin",
          .playerName = "Traveller",
          .adFaults = {{level::GameManager::kAdUnitId, fault}},
          .slowSeconds = slowSeconds};
}

// Every line of the video stands inside the screen's safe margin, 0.3 units from the edges.
void expectInsideTheSafeMargin(leveltest::LevelFlow& f) {
  int seen = 0;
  for (engine::GameObject* o : f.engine().objects()) {
    // The rfind at position 0 is a prefix test, so it keeps just the objects whose names begin
    // with adVideo. Hidden and empty labels take no room on the screen and are skipped.
    if (!o->label || !o->activeInHierarchy() || o->label->text.empty() || o->name.rfind("adVideo", 0) != 0) continue;
    ++seen;
    // The label's centre plus half its size must stay within 5 - 0.3 = 4.7 units of the middle,
    // above or below. A label of size 0.4 may therefore be centred at 4.5 at the furthest. The
    // last term absorbs float rounding.
    EXPECT_LE(std::fabs(o->worldPosition().y) + o->label->size / 2, 5.0f - 0.3f + 1e-4f) << o->name;
  }
  // Without a minimum, the loop would pass when no label matched.
  EXPECT_GT(seen, 3);
}

TEST(OnlineVideo, TheHouseAdPlaysToItsRewardAndTheNextFrameGivesFiveMoves) {
  Online o;
  auto& gm = outOfMoves(o);
  auto& f = o.flow();
  // The load is answered on another thread, and a tap before it is done would not open the player.
  ASSERT_TRUE(o.pump([&] { return gm.rewardedAd->IsLoaded(); }));
  ASSERT_TRUE(f.tap("WinMovies"));
  ads::VideoPlayer* player = ads::VideoPlayer::current(f.engine());
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(f.shown("adVideoTitle"));
  EXPECT_FALSE(f.shown("adVideoClose")) << "no close button at first";
  EXPECT_EQ(f.find("adVideoCountdown")->text(), "Reward in 5 s");

  ASSERT_TRUE(o.pump([&] { return player->rewarded(); }));
  EXPECT_TRUE(f.shown("adVideoReward"));
  EXPECT_TRUE(f.shown("adVideoClose"));
  // The reward is raised on the layer's thread; a later frame grants it.
  ASSERT_TRUE(o.pump([&] { return gm.cantMoves == 5; }, 5));
  EXPECT_EQ(f.find("cantMovesText")->text(), "5");
  EXPECT_FALSE(gm.gameHasFinished);
  EXPECT_TRUE(gm.hasSawAdd);
  ASSERT_TRUE(f.tap("adVideoClose"));
  EXPECT_FALSE(f.shown("adVideo"));
  EXPECT_TRUE(f.shown("NPCsObject"));
}

TEST(OnlineVideo, NoFillFailureSlownessAndAnEarlyCloseGiveNoReward) {
  struct Case {
    const char* what;
    standin::Options options;
    double adTimeout;
    const char* log;
  };
  // Each log text is matched as a prefix. The slow case stops before the reason, which the test
  // leaves open; there the answer takes 1.5 s and the load may take 0.5 s.
  const Case cases[] = {
      {"no fill", faulty("nofill"), 10, "ads: no video for hexspin-rewarded-level"},
      {"failure", faulty("fail"), 10, "ads: the video for hexspin-rewarded-level failed to load: HTTP 500"},
      {"slower than the load may take", faulty("slow", 1.5), 0.5,
       "ads: the video for hexspin-rewarded-level failed to load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Online o(c.options, c.adTimeout);
    auto& gm = outOfMoves(o);
    auto& f = o.flow();
    // Waits for any end to the load, since IsLoaded would not become true in these cases.
    ASSERT_TRUE(o.pump([&] { return gm.rewardedAd->state() != ads::AdState::Loading; }));
    ASSERT_TRUE(f.tap("WinMovies"));
    EXPECT_EQ(ads::VideoPlayer::current(f.engine()), nullptr);
    EXPECT_EQ(f.find("WinMovies")->text(), "No video available");
    // A second of frames gives a wrongly raised reward time to show itself before the checks.
    f.run(1);
    EXPECT_TRUE(gm.gameHasFinished);
    EXPECT_FALSE(gm.hasSawAdd);
    EXPECT_TRUE(f.shown("WinMovesObject"));
    bool logged = false;
    for (const auto& line : f.log().lines()) logged = logged || line.rfind(c.log, 0) == 0;
    EXPECT_TRUE(logged) << c.log;
  }

  // A slow answer that still comes in time is a video like any other.
  Online slow(faulty("slow", 0.3), 5);
  auto& gm = outOfMoves(slow);
  ASSERT_TRUE(slow.pump([&] { return gm.rewardedAd->IsLoaded(); }));

  // Closed before its reward: nothing, and the button is spent.
  ASSERT_TRUE(slow.flow().tap("WinMovies"));
  ads::VideoPlayer* player = ads::VideoPlayer::current(slow.flow().engine());
  ASSERT_NE(player, nullptr);
  // Closing becomes possible before the reward is due, and this test needs exactly that gap.
  ASSERT_TRUE(slow.pump([&] { return player->canClose(); }));
  EXPECT_TRUE(slow.flow().shown("adVideoHint"));
  expectInsideTheSafeMargin(slow.flow());
  ASSERT_TRUE(slow.flow().tap("adVideoClose"));
  // Six seconds outlast the five-second countdown, so a reward still counting after the close
  // would have come in by now. The join and the extra frame then let through anything still on its
  // way.
  slow.flow().run(6);
  slow.http().join();
  slow.flow().frame();
  EXPECT_EQ(gm.cantMoves, 0);
  EXPECT_TRUE(gm.gameHasFinished);
  EXPECT_FALSE(gm.IsEarned);
  EXPECT_EQ(gm.rewardedAd->state(), ads::AdState::Closed);
  ASSERT_TRUE(slow.flow().tap("WinMovies"));
  EXPECT_EQ(ads::VideoPlayer::current(slow.flow().engine()), nullptr) << "a second tap does nothing";
}

TEST(OnlineVideo, TheLivesVideoRefillsTheLives) {
  Online o;
  auto& f = o.flow();
  profile::storeUser(f.store(), flowtest::recordWith(0, {2}));
  // Stamped with the flow's own current time, so no time has passed since the last life when the
  // map opens.
  f.store().setText("lastLifeUsed", platform::formatLocalTime(f.clock().now()));
  f.load("SelectLevel");
  f.frame();
  ASSERT_TRUE(f.tap("ManageLevelView0"));
  auto* watch = f.find("WatchVideo")->get<services::WatchVideo>();
  ASSERT_TRUE(o.pump([&] { return watch->rewardedAd->IsLoaded(); }));
  ASSERT_TRUE(f.tap("WatchVideo"));
  // The reward loads the map again, so the panel may be absent or merely hidden; the null test
  // must come first. The watch pointer belongs to the old scene and is not used from here on.
  ASSERT_TRUE(o.pump([&] { return f.find("moreLifes") == nullptr || !f.shown("moreLifes"); }, 10));
  EXPECT_EQ(profile::loadUser(f.store()).user.lifes, 5);
  EXPECT_EQ(f.scene(), "SelectLevel");
}

// Leaving while things are under way: nothing that comes back later may touch what has gone.
TEST(OnlineVideo, ScenesLeftWhileALoadAVideoAndASignInAreUnderWay) {
  {
    SCOPED_TRACE("a slow load");
    // The answer takes 0.5 s against a limit of 5 s, so it comes back as a success, with its level
    // already gone.
    Online o(faulty("slow", 0.5), 5);
    outOfMoves(o);
    o.flow().engine().loadScene("SelectLevel");
    o.flow().frame();
    o.http().join();  // the answer comes after the level has gone
    o.flow().frames(2);
    EXPECT_EQ(o.flow().scene(), "SelectLevel");
  }
  {
    SCOPED_TRACE("a video playing");
    Online o;
    auto& gm = outOfMoves(o);
    ASSERT_TRUE(o.pump([&] { return gm.rewardedAd->IsLoaded(); }));
    ASSERT_TRUE(o.flow().tap("WinMovies"));
    ASSERT_NE(ads::VideoPlayer::current(o.flow().engine()), nullptr);
    o.flow().engine().loadScene("SelectLevel");
    o.flow().frame();
    EXPECT_EQ(ads::VideoPlayer::current(o.flow().engine()), nullptr) << "the video goes with its scene";
    // Runs past the five-second countdown, when the abandoned video would have paid out.
    o.flow().run(6);
  }
  {
    SCOPED_TRACE("a video whose reward is on its way");
    Online o;
    auto& gm = outOfMoves(o);
    ASSERT_TRUE(o.pump([&] { return gm.rewardedAd->IsLoaded(); }));
    ASSERT_TRUE(o.flow().tap("WinMovies"));
    ads::VideoPlayer* player = ads::VideoPlayer::current(o.flow().engine());
    // Stops within 0.05 s of the reward, so that the next frame can raise it just before the scene
    // is replaced. The player must not be touched after that.
    ASSERT_TRUE(o.pump([&] { return player->secondsLeft() < 0.05; }));
    o.flow().frame();
    o.flow().engine().loadScene("SelectLevel");
    o.flow().frame();
    o.flow().run(1);
  }
  {
    SCOPED_TRACE("a sign-in");
    Online o(faulty("slow", 0.5), 5);
    o.flow().launch();
    EXPECT_EQ(o.games().inFlight(), 1);
    o.flow().engine().loadScene("SelectLevel");
    o.flow().frame();
    o.http().join();
    o.flow().frames(2);
    EXPECT_TRUE(o.games().IsAuthenticated()) << "the platform outlives scenes";
  }
  {
    SCOPED_TRACE("the game ending with a sign-in on its way");
    Online o;
    o.flow().launch();
    // The block ends with the call still open, so tearing down Online is itself the test.
    EXPECT_EQ(o.games().inFlight(), 1);
  }
}

}  // namespace

namespace {

// The reward thread raises each reward in turn. A's handler holds the thread while B's video earns
// its reward, so B's reward waits behind it; B's handle goes; then A lets go. B's handler must
// never run: its handle detached it on the way out, under the lock the thread takes to call it.
TEST(OnlineVideo, AnAdDestroyedBeforeItsRewardIsRaisedNeverCallsItsHandler) {
  // Opened on the way out whatever happens, so that a failing test never leaves the thread held.
  struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool holding = false, released = false;
    void release() {
      {
        std::lock_guard lock(mutex);
        released = true;
      }
      opened.notify_all();
    }
  } g;
  auto& gate = g.mutex;
  auto& opened = g.opened;
  auto& holding = g.holding;
  auto& released = g.released;
  Online o;
  outOfMoves(o);
  auto& f = o.flow();
  std::atomic<int> calledA{0}, calledB{0};
  auto a = o.network().CreateRewardedAd("hexspin-rewarded-test-a");
  auto b = o.network().CreateRewardedAd("hexspin-rewarded-test-b");
  a->OnUserEarnedReward([&](const void*, const ads::Reward&) {
    ++calledA;
    std::unique_lock lock(gate);
    holding = true;
    opened.notify_all();
    // Bounded: a broken test ends rather than hangs.
    opened.wait_for(lock, std::chrono::seconds(20), [&] { return released; });
  });
  b->OnUserEarnedReward([&](const void*, const ads::Reward&) { ++calledB; });
  // Let go before the ads and the network go, which wait for the thread.
  struct LetGo {
    Gate& gate;
    ~LetGo() { gate.release(); }
  } letGo{g};
  a->LoadAd({});
  b->LoadAd({});
  ASSERT_TRUE(o.pump([&] { return a->IsLoaded() && b->IsLoaded(); }));

  a->Show();
  ads::VideoPlayer* playerA = ads::VideoPlayer::current(f.engine());
  ASSERT_NE(playerA, nullptr);
  ASSERT_TRUE(o.pump([&] {
    std::lock_guard lock(gate);
    return holding;
  }));
  playerA->close();
  f.frames(2);

  b->Show();
  ads::VideoPlayer* playerB = ads::VideoPlayer::current(f.engine());
  ASSERT_NE(playerB, nullptr);
  ASSERT_TRUE(o.pump([&] { return playerB->rewarded(); })) << "B's reward is queued behind A's handler";
  b.reset();
  g.release();
  ASSERT_TRUE(o.pump([&] { return playerB->rewardRaised(); }));
  EXPECT_EQ(calledA.load(), 1);
  EXPECT_EQ(calledB.load(), 0) << "a reward reached a handler whose ad had gone";
}

}  // namespace
