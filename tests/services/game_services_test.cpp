// GooglePlayGame and topLoader over a game-services platform the test drives: the one object that
// survives loads, the sign-in, the leaderboard button and the static operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "flows/flow_fixture.h"
#include "platform/engine/engine.h"
#include "services/fake_sdks.h"
#include "services/google_play_game.h"
#include "services/gpgs_ids.h"
#include "services/top_loader.h"

namespace {

using services::GooglePlayGame;
using services::GPGSIds;
using servicestest::FakeGames;

// Members are built in the order they are declared: the flow first, since the fake takes its log,
// then the fake, which installs itself as the run's platform. Only then does the constructor body
// launch the game, so the objects of the first scene already find the fake. Launching any earlier
// would let them start without a platform.
struct Menu {
  Menu() : games(flow.log()) { flow.launch(); }
  flowtest::Flow flow;
  FakeGames games;
};

// Objects marked as removed are left out even if the engine's list still holds them, so a
// duplicate that has been taken away does not count.
int countObjects(engine::Engine& e, const std::string& name) {
  int n = 0;
  for (auto* o : e.objects())
    if (o->name == name && !o->removed()) ++n;
  return n;
}

TEST(LeaderboardButton, NotSignedInLogsThenASignedInTapShowsTheScreen) {
  Menu m;
  m.flow.frame();
  ASSERT_TRUE(m.flow.tap("topLoader"));
  EXPECT_TRUE(m.flow.log().contains("Cannot show leaderboard : not authenticated"));
  EXPECT_EQ(m.games.count("leaderboards screen"), 0);
  // Creation of GooglePlayGame and the tap each asked for a sign-in.
  EXPECT_EQ(m.games.pendingSignIns.size(), 2u);

  // The fake sets signedIn before it calls the waiting callbacks, and this one call ends both
  // sign-ins.
  m.games.finishSignIns(true);
  // The first tap left the "not authenticated" line in the log; without clearing it the last check
  // would fail on that old line.
  m.flow.log().clear();
  ASSERT_TRUE(m.flow.tap("topLoader"));
  EXPECT_EQ(m.games.count("leaderboards screen"), 1);
  EXPECT_FALSE(m.flow.log().contains("Cannot show leaderboard : not authenticated"));
}

TEST(LeaderboardButton, AFailedSignInKeepsTheButtonLoggingAndShowsNothing) {
  Menu m;
  m.flow.frame();
  // A failed end leaves signedIn false but still empties the list of waiting sign-ins, so the tap
  // below meets a finished sign-in and not a pending one.
  m.games.finishSignIns(false);
  ASSERT_TRUE(m.flow.tap("topLoader"));
  EXPECT_TRUE(m.flow.log().contains("Cannot show leaderboard : not authenticated"));
  EXPECT_EQ(m.games.count("leaderboards screen"), 0);
}

TEST(LeaderboardButton, TheFirstInitialisationWinsAndTheButtonActivatesOnce) {
  Menu m;
  m.flow.frames(2);
  // GooglePlayGame is created with the scene, before the button's first frame: its defaults win.
  EXPECT_EQ(m.games.initializations, 2);
  // The fake stores the configuration of its first call only and answers later calls with a log
  // line, so this value shows which caller came first.
  EXPECT_FALSE(m.games.configuration.requestServerAuthCode);
  EXPECT_TRUE(m.games.debugLog);
  EXPECT_TRUE(m.flow.log().contains("game services: already initialised; this configuration is ignored"));
  ASSERT_EQ(services::topLoader::platform.lock().get(), &m.games);

  m.flow.engine().loadScene("Menu");
  m.flow.frames(2);
  // The new button finds the platform activated; only the duplicate GooglePlayGame initialises.
  EXPECT_EQ(m.games.initializations, 3);
}

// No sign-in is finished and the button is not tapped in this test, so the waiting sign-ins count
// the objects that asked: one from the first object and one from the duplicate.
TEST(GooglePlayGameObject, ASecondOneLeavesTheFirstInPlaceAfterRepeatingTheSignIn) {
  Menu m;
  GooglePlayGame* first = GooglePlayGame::instance;
  ASSERT_NE(first, nullptr);
  engine::GameObject* firstObject = &first->object();
  EXPECT_TRUE(firstObject->keepOnLoad);

  m.flow.engine().loadScene("Menu");
  m.flow.frame();
  EXPECT_EQ(countObjects(m.flow.fullEngine(), "GooglePlayGame"), 1) << "the duplicate is gone at the end of its frame";
  EXPECT_EQ(GooglePlayGame::instance, first);
  EXPECT_EQ(m.flow.find("GooglePlayGame"), firstObject);
  EXPECT_EQ(m.games.pendingSignIns.size(), 2u) << "the duplicate asked for the sign-in again";

  m.flow.engine().loadScene("SelectLevel");
  m.flow.frame();
  EXPECT_EQ(m.flow.find("GooglePlayGame"), firstObject) << "it outlives a load of another scene";
}

// The inner block destroys the whole run before the last check, which reads the static pointer
// after its object has gone.
TEST(GooglePlayGameObject, TheRegistrationEndsWithTheRun) {
  {
    Menu m;
    EXPECT_NE(GooglePlayGame::instance, nullptr);
  }
  EXPECT_EQ(GooglePlayGame::instance, nullptr);
}

TEST(TimePost, WholeMillisecondsIn32BitFloat) {
  struct Case {
    float seconds;
    std::int64_t posted;
  };
  // The product is cut, not rounded: 12.3456 s is about 12345.6 ms and posts 12345, 0.0009 s is
  // 0.9 ms and posts 0, and 59.9999 s stays at 59999 instead of becoming 60000.
  const Case cases[] = {{12.3456f, 12345}, {0.0009f, 0}, {0.0f, 0}, {1.0f, 1000}, {59.9999f, 59999}};
  for (const Case& c : cases) EXPECT_EQ(GooglePlayGame::timeScore(c.seconds), c.posted) << c.seconds << " s";
}

TEST(StaticOperations, PostToThePlatformAndOnlyAFailedTimePostIsLogged) {
  platform::Log log;
  log.capture(true);
  log.toStderr(false);
  // There is no engine or scene here: installing the fake is enough for the static operations to
  // find it. Its signedIn stays false throughout, so these calls do not wait for a sign-in.
  FakeGames games(log);
  GooglePlayGame::UnlockAchivment(GPGSIds::achievement_level_1_reached);
  GooglePlayGame::IncrementAchivment(GPGSIds::achievement_level_3_reached, 2);
  GooglePlayGame::AddScoreToLeaderboard(GPGSIds::leaderboard_leaderboard, 4200);
  GooglePlayGame::AddTimeToLeaderboard(GPGSIds::leaderboard_leaderboard, 12.3456f);
  GooglePlayGame::ShowAchivmentsUI();
  GooglePlayGame::ShowLeaderboardUI();
  const std::vector<std::string> expected = {"progress hxs-ach-level-0001 100.000000",
                                             "increment hxs-ach-level-0003 2",
                                             "score hxs-lb-points-0001 4200",
                                             "score hxs-lb-points-0001 12345",
                                             "achievements screen",
                                             "leaderboards screen"};
  EXPECT_EQ(games.calls, expected);
  EXPECT_FALSE(log.contains("Error posting to leaderboard_playtime"));

  // The score post has to fail before the time post does: once the time post has written its line,
  // the log could no longer show that the score post wrote none.
  games.postsSucceed = false;
  GooglePlayGame::AddScoreToLeaderboard(GPGSIds::leaderboard_leaderboard, 1);
  EXPECT_FALSE(log.contains("Error posting to leaderboard_playtime")) << "only the time post logs";
  GooglePlayGame::AddTimeToLeaderboard(GPGSIds::leaderboard_leaderboard, 1.5f);
  EXPECT_TRUE(log.contains("Error posting to leaderboard_playtime"));
}

TEST(GameServiceIds, ThreeIdsOf18Characters) {
  for (const char* id :
       {GPGSIds::achievement_level_1_reached, GPGSIds::achievement_level_3_reached, GPGSIds::leaderboard_leaderboard})
    EXPECT_EQ(std::string(id).size(), 18u) << id;
}

TEST(NoPlatform, TheButtonAndTheObjectStillWork) {
  flowtest::Flow flow;
  flow.launch();
  flow.frame();
  ASSERT_TRUE(flow.tap("topLoader"));
  EXPECT_TRUE(flow.log().contains("Cannot show leaderboard : not authenticated"));
  // No fake is installed in this test, so the post has nowhere to go; there is nothing to check
  // afterwards, and the test passes if the call returns.
  GooglePlayGame::AddTimeToLeaderboard(GPGSIds::leaderboard_leaderboard, 1.0f);
}

}  // namespace
