// Game services over HTTP against the stand-in: the sign-in and its banner, the leaderboard button,
// the leaderboard and achievements screens, and a service that cannot be reached.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/temp_dir.h"
#include "services/google_play_game.h"
#include "services/gpgs_ids.h"
#include "services/online_fixture.h"

namespace {

using servicestest::Online;

std::string textOf(leveltest::LevelFlow& f, const std::string& name) {
  engine::GameObject* o = f.find(name);
  return o && !o->removed() && o->activeInHierarchy() ? o->text() : "<none>";
}

// The root of a port that was free a moment ago, where nothing listens; empty if no port could be had.
std::string unreachableRoot() {
  standin::Server probe(standin::Options{});
  if (!probe.start()) return {};
  return "http://127.0.0.1:" + std::to_string(probe.port());  // the probe stops on the way out
}

TEST(OnlineGames, TheMenuSignsInOnceShowsTheBannerAndTheButtonOpensTheLeaderboard) {
  Online o;
  auto& f = o.flow();
  f.launch();
  ASSERT_TRUE(f.tap("topLoader")) << "the first tap comes while the sign-in is on its way";
  EXPECT_TRUE(f.log().contains("Cannot show leaderboard : not authenticated"));
  EXPECT_FALSE(f.shown("gamesScreen"));
  ASSERT_TRUE(o.pump([&] { return o.games().IsAuthenticated(); }));
  o.flow().frame();
  EXPECT_EQ(textOf(f, "gamesBanner"), "Signed in as Traveller");

  ASSERT_TRUE(f.tap("topLoader"));
  EXPECT_TRUE(f.shown("gamesScreen"));
  EXPECT_EQ(textOf(f, "gamesScreenTitle"), "Leaderboard");
  ASSERT_TRUE(o.pump([&] { return textOf(f, "gamesScreenMessage") == "No scores yet"; }));
  ASSERT_TRUE(f.tap("gamesScreenClose"));
  EXPECT_FALSE(f.shown("gamesScreen"));

  // The banner shows only the first time; it goes after its few seconds.
  f.run(3);
  EXPECT_FALSE(f.shown("gamesBanner"));
  f.engine().loadScene("Menu");
  f.frame();
  ASSERT_TRUE(o.pump([&] { return o.games().inFlight() == 0; }));
  f.frame();
  EXPECT_FALSE(f.shown("gamesBanner"));
}

TEST(OnlineGames, OnTheMenuTheBannerRisesFromTheBottomAndLeavesTheTitleClear) {
  Online o;
  auto& f = o.flow();
  f.launch();
  ASSERT_TRUE(o.pump([&] { return o.games().IsAuthenticated(); }));
  f.frame();
  ASSERT_EQ(textOf(f, "gamesBanner"), "Signed in as Traveller");
  const float titleBottom = f.find("title")->worldPosition().y - 0.4f;
  const engine::GameObject* bar = f.find("gamesBannerBar");
  EXPECT_LT(bar->worldPosition().y + 1.0f, titleBottom) << "the bar lies below the title";
  EXPECT_LT(f.find("gamesBanner")->worldPosition().y, -3.6f) << "over the bottom row";

  f.load("SelectLevel");
  f.frame();
  o.games().screens().banner("elsewhere");
  f.frame();
  EXPECT_GT(f.find("gamesBanner")->worldPosition().y, 3.6f) << "other screens keep it at the top";
}

TEST(OnlineGames, TheLeaderboardRanksScoresAndMarksThePlayersOwnRow) {
  testing_support::TempDir dir;
  {
    // Another player of the same service, who scored first.
    Online other(standin::Options{
        .port = 0, .usersFile = {}, .dataDir = dir.path().string(), .appId = "hexspin", .playerName = "Ada"});
    ASSERT_TRUE(other.signIn());
    services::GooglePlayGame::AddScoreToLeaderboard(services::GPGSIds::leaderboard_leaderboard, 900);
    ASSERT_TRUE(other.pump([&] { return other.games().inFlight() == 0; }));
  }
  Online o(standin::Options{
      .port = 0, .usersFile = {}, .dataDir = dir.path().string(), .appId = "hexspin", .playerName = "Grace"});
  auto& f = o.flow();
  f.launch();
  ASSERT_TRUE(o.signIn());
  services::GooglePlayGame::AddTimeToLeaderboard(services::GPGSIds::leaderboard_leaderboard, 0.4567f);
  ASSERT_TRUE(o.pump([&] { return o.games().inFlight() == 0; }));
  EXPECT_FALSE(f.log().contains("Error posting to leaderboard_playtime"));

  services::GooglePlayGame::ShowLeaderboardUI();
  ASSERT_TRUE(o.pump([&] { return f.find("gamesRow1") != nullptr; }));
  EXPECT_EQ(textOf(f, "gamesRank0"), "1");
  EXPECT_EQ(textOf(f, "gamesName0"), "Ada");
  EXPECT_EQ(textOf(f, "gamesScore0"), "900");
  EXPECT_EQ(textOf(f, "gamesName1"), "Grace (you)");
  EXPECT_EQ(textOf(f, "gamesScore1"), "456");
  EXPECT_EQ(textOf(f, "gamesScreenMessage"), "");
  // The screen stays over the next scene until it is closed (here by the back key).
  f.engine().loadScene("SelectLevel");
  f.frame();
  EXPECT_TRUE(f.shown("gamesScreen"));
  EXPECT_TRUE(gameservices::platformInstance()->CloseScreen());
  f.frame();
  EXPECT_FALSE(f.shown("gamesScreen"));
  EXPECT_FALSE(gameservices::platformInstance()->CloseScreen()) << "nothing left to close";
}

TEST(OnlineGames, TheAchievementsScreenShowsEachLockedOrUnlocked) {
  Online o;
  auto& f = o.flow();
  f.launch();
  ASSERT_TRUE(o.signIn());
  services::GooglePlayGame::UnlockAchivment(services::GPGSIds::achievement_level_1_reached);
  services::GooglePlayGame::IncrementAchivment(services::GPGSIds::achievement_level_3_reached, 1);
  ASSERT_TRUE(o.pump([&] { return o.games().inFlight() == 0; }));
  services::GooglePlayGame::ShowAchivmentsUI();
  ASSERT_TRUE(o.pump([&] { return f.find("gamesAchievement1") != nullptr; }));
  EXPECT_EQ(textOf(f, "gamesScreenTitle"), "Achievements");
  EXPECT_EQ(textOf(f, "gamesAchievementName0"), "Level 1 reached");
  EXPECT_EQ(textOf(f, "gamesAchievementState0"), "Unlocked");
  EXPECT_EQ(textOf(f, "gamesAchievementName1"), "Level 3 reached");
  EXPECT_EQ(textOf(f, "gamesAchievementState1"), "Locked \u00b7 1 of 3");
}

TEST(OnlineGames, AnUnreachableServiceSaysSoAndTheButtonKeepsLogging) {
  const std::string root = unreachableRoot();
  ASSERT_FALSE(root.empty());
  Online o(root, 2);
  auto& f = o.flow();
  f.launch();
  ASSERT_TRUE(o.pump([&] { return o.games().inFlight() == 0; }));
  f.frame();
  EXPECT_FALSE(o.games().IsAuthenticated());
  EXPECT_EQ(textOf(f, "gamesBanner"), "Game services are unavailable");
  EXPECT_FALSE(f.log().contains("Cannot show leaderboard : not authenticated"));
  ASSERT_TRUE(f.tap("topLoader"));
  EXPECT_TRUE(f.log().contains("Cannot show leaderboard : not authenticated"));
  services::GooglePlayGame::AddTimeToLeaderboard(services::GPGSIds::leaderboard_leaderboard, 1.0f);
  ASSERT_TRUE(o.pump([&] { return f.log().contains("Error posting to leaderboard_playtime"); }));
}

int signInFailures(leveltest::LevelFlow& f) {
  int n = 0;
  for (const auto& line : f.log().lines()) n += line.rfind("game services: sign-in failed", 0) == 0 ? 1 : 0;
  return n;
}

// A port of 127.0.0.1 that takes connections into its backlog and never answers them, until
// drop(): then every connection waiting there is reset and the port refuses. So a sign-in sent to
// it fails exactly when the test says, never in the frame that sent it. listen() opens it again.
class HeldPort {
 public:
  HeldPort() { listen(); }
  ~HeldPort() { drop(); }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;

  bool listen() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return false;
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port_);
    socklen_t size = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
      drop();
      return false;
    }
    port_ = ntohs(a.sin_port);
    return true;
  }
  void drop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool listening() const { return fd_ >= 0; }
  std::string root() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

TEST(OnlineGames, AnUnreachableServiceIsAnnouncedOnceARunAndTheButtonAlwaysAnswers) {
  HeldPort held;
  ASSERT_TRUE(held.listening());
  Online o(held.root(), 20);
  auto& f = o.flow();
  // Each sign-in waits at the held port until the test drops it; the port then listens again for
  // the next one.
  const auto failNow = [&](int failures) {
    held.drop();
    const bool failed = o.pump([&] { return signInFailures(f) == failures; });
    held.listen();
    return failed;
  };
  f.launch();
  ASSERT_TRUE(failNow(1));
  f.frame();
  EXPECT_EQ(textOf(f, "gamesBanner"), gameservices::HttpGamesPlatform::kUnavailable);
  f.run(3);
  EXPECT_FALSE(f.shown("gamesBanner"));

  // Each load of the menu tries the sign-in again, and says nothing more about it.
  for (int load = 2; load <= 3; ++load) {
    f.engine().loadScene("Menu");
    f.frame();
    ASSERT_TRUE(failNow(load)) << "load " << load;
    f.frame();
    EXPECT_FALSE(f.shown("gamesBanner")) << "load " << load;
  }

  // The player's own tap is answered every time: the sign-in it starts, then how it ended.
  for (int tap = 1; tap <= 2; ++tap) {
    const int before = signInFailures(f);
    ASSERT_TRUE(f.tap("topLoader"));
    EXPECT_EQ(textOf(f, "gamesBanner"), gameservices::HttpGamesPlatform::kSigningIn) << "tap " << tap;
    EXPECT_FALSE(f.shown("gamesScreen"));
    ASSERT_TRUE(failNow(before + 1));
    f.frame();
    EXPECT_EQ(textOf(f, "gamesBanner"), gameservices::HttpGamesPlatform::kUnavailable) << "tap " << tap;
    f.run(3);
  }
  // And the next menu load is quiet again.
  f.engine().loadScene("Menu");
  f.frame();
  const int before = signInFailures(f);
  ASSERT_TRUE(failNow(before + 1));
  f.frame();
  EXPECT_FALSE(f.shown("gamesBanner"));
}

}  // namespace
