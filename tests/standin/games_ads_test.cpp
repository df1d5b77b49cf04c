// The stand-in's game services (local player, achievements, the leaderboard in its own SQLite file)
// and its rewarded ads with their faults by unit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/temp_dir.h"
#include "standin/oauth_steps.h"
#include "standin/server.h"

namespace {

using standin_test::client;

struct Signed {
  std::string player;
  httplib::Headers auth;
};

Signed signIn(httplib::Client& h) {
  auto res = h.Post("/games/signin", "{}", "application/json");
  if (!res || res->status != 200) return {};
  const auto j = nlohmann::json::parse(res->body);
  return {j["player_id"], {{"Authorization", "Bearer " + j["token"].get<std::string>()}}};
}

nlohmann::json getJson(httplib::Client& h, const std::string& path, const httplib::Headers& auth) {
  auto res = h.Get(path, auth);
  // Anything but a 200 comes back as a null value, so an error body is not parsed as data.
  return res && res->status == 200 ? nlohmann::json::parse(res->body) : nlohmann::json();
}

int post(httplib::Client& h, const std::string& path, const httplib::Headers& auth, const std::string& body) {
  auto res = h.Post(path, auth, body, "application/json");
  // -1 is no HTTP status, so a call without an answer cannot be taken for a refusal by the server.
  return res ? res->status : -1;
}

TEST(StandinGames, AchievementsUnlockByProgressAndBySteps) {
  standin::Server server({.port = 0, .usersFile = {}, .dataDir = {}});
  ASSERT_TRUE(server.start()) << server.error();
  auto h = client(server.port());
  const Signed me = signIn(h);
  ASSERT_FALSE(me.player.empty());

  auto list = getJson(h, "/games/achievements", me.auth);
  // Asserted before the items are indexed; the checks below rely on level 1 coming first and level
  // 3 second.
  ASSERT_EQ(list["items"].size(), 2u);
  for (const auto& a : list["items"]) EXPECT_FALSE(a["unlocked"].get<bool>()) << a;

  // One achievement is unlocked outright by a percentage, the other by adding steps. Two steps
  // leave the second locked, as it needs three.
  EXPECT_EQ(post(h, "/games/achievements/hxs-ach-level-0001/progress", me.auth, R"({"percent":100.0})"), 200);
  EXPECT_EQ(post(h, "/games/achievements/hxs-ach-level-0003/increment", me.auth, R"({"steps":2})"), 200);
  list = getJson(h, "/games/achievements", me.auth);
  EXPECT_TRUE(list["items"][0]["unlocked"].get<bool>());
  EXPECT_FALSE(list["items"][1]["unlocked"].get<bool>());
  EXPECT_EQ(list["items"][1]["steps"], 2);
  // 2 + 5 would make 7, but the count stops at the total of 3 and the achievement unlocks.
  EXPECT_EQ(post(h, "/games/achievements/hxs-ach-level-0003/increment", me.auth, R"({"steps":5})"), 200);
  list = getJson(h, "/games/achievements", me.auth);
  EXPECT_TRUE(list["items"][1]["unlocked"].get<bool>());
  EXPECT_EQ(list["items"][1]["steps"], 3) << "capped at the total";
}

TEST(StandinGames, BadRequestsAreRefusedAndChangeNothing) {
  standin::Server server({.port = 0, .usersFile = {}, .dataDir = {}});
  ASSERT_TRUE(server.start()) << server.error();
  auto h = client(server.port());
  const Signed me = signIn(h);
  const httplib::Headers none, bad{{"Authorization", "Bearer made-up"}};
  // Each case spoils one thing and keeps the rest valid, so the status points to a single cause:
  // the token gives 401, the id 404 and the body 400. A score has to be a whole number, so 1.5 and
  // a text are both refused.
  struct Case {
    const char* what;
    std::string path;
    httplib::Headers auth;
    std::string body;
    int status;
  } cases[] = {
      {"no token", "/games/leaderboards/hxs-lb-points-0001/scores", none, R"({"score":1})", 401},
      {"a made-up token", "/games/leaderboards/hxs-lb-points-0001/scores", bad, R"({"score":1})", 401},
      {"an unknown leaderboard", "/games/leaderboards/nope/scores", me.auth, R"({"score":1})", 404},
      {"an unknown achievement", "/games/achievements/nope/progress", me.auth, R"({"percent":100})", 404},
      {"not JSON", "/games/leaderboards/hxs-lb-points-0001/scores", me.auth, "score=1", 400},
      {"a fractional score", "/games/leaderboards/hxs-lb-points-0001/scores", me.auth, R"({"score":1.5})", 400},
      {"negative steps", "/games/achievements/hxs-ach-level-0003/increment", me.auth, R"({"steps":-1})", 400},
      {"'; DROP TABLE scores; --", "/games/leaderboards/hxs-lb-points-0001/scores", me.auth,
       R"({"score":"'; DROP TABLE scores; --"})", 400},
  };
  for (const auto& c : cases) EXPECT_EQ(post(h, c.path, c.auth, c.body), c.status) << c.what;
  EXPECT_TRUE(getJson(h, "/games/leaderboards/hxs-lb-points-0001/scores", me.auth)["items"].empty());
  // Listing needs a token too, not just posting.
  EXPECT_EQ(h.Get("/games/achievements")->status, 401);
}

TEST(StandinGames, TheLeaderboardRanksBestScoresAndOutlivesARestart) {
  // Declared ahead of both servers, so the folder is still there until the last of them has gone.
  testing_support::TempDir dir;
  const std::string data = dir.path().string();
  {
    // The inner block destroys this server before the next one opens the same folder, which makes
    // it a restart. The player's name comes from the options, so the second server signs in as
    // somebody else.
    standin::Server ada({.port = 0, .usersFile = {}, .dataDir = data, .appId = "hexspin", .playerName = "Ada"});
    ASSERT_TRUE(ada.start()) << ada.error();
    auto h = client(ada.port());
    const Signed me = signIn(h);
    auto board = getJson(h, "/games/leaderboards/hxs-lb-points-0001/scores", me.auth);
    EXPECT_TRUE(board["items"].empty()) << "no scores yet";
    EXPECT_EQ(post(h, "/games/leaderboards/hxs-lb-points-0001/scores", me.auth, R"({"score":300})"), 200);
  }
  standin::Server grace({.port = 0, .usersFile = {}, .dataDir = data, .appId = "hexspin", .playerName = "Grace"});
  ASSERT_TRUE(grace.start()) << grace.error();
  auto h = client(grace.port());
  const Signed me = signIn(h);
  EXPECT_EQ(post(h, "/games/leaderboards/hxs-lb-points-0001/scores", me.auth, R"({"score":500})"), 200);
  // Sent after the 500 on purpose: a board that kept the latest score would show 200 and put Grace
  // below Ada's 300.
  EXPECT_EQ(post(h, "/games/leaderboards/hxs-lb-points-0001/scores", me.auth, R"({"score":200})"), 200);
  const auto board = getJson(h, "/games/leaderboards/hxs-lb-points-0001/scores", me.auth);
  EXPECT_EQ(board["player_id"], me.player);
  // One entry for each player, although three scores were sent. Ada's was sent to the first
  // server, so it has to have come from the data folder.
  ASSERT_EQ(board["items"].size(), 2u);
  EXPECT_EQ(board["items"][0]["name"], "Grace");
  EXPECT_EQ(board["items"][0]["score"], 500) << "the best score is kept";
  EXPECT_EQ(board["items"][0]["rank"], 1);
  EXPECT_EQ(board["items"][1]["name"], "Ada");
  EXPECT_EQ(board["items"][1]["rank"], 2);
}

// Faults are set up by unit: no fill answers 204, failure 500, and a slow unit still answers 200
// after 0.2 s, well within the client's 5 s read limit. The unit called level has no fault of its
// own, so the cases with a query show that a single request can ask for one. A fault the server
// does not know is refused with 400.
TEST(StandinAds, AHouseAdOrTheFaultTheUnitIsToldToHave) {
  standin::Server server({.port = 0,
                          .usersFile = {},
                          .dataDir = {},
                          .appId = "hexspin",
                          .playerName = "Traveller",
                          .adFaults = {{"empty", "nofill"}, {"broken", "fail"}, {"late", "slow"}},
                          .slowSeconds = 0.2});
  ASSERT_TRUE(server.start()) << server.error();
  auto h = client(server.port());
  struct Case {
    const char* path;
    int status;
  } cases[] = {{"/ads/rewarded/level", 200},
               {"/ads/rewarded/empty", 204},
               {"/ads/rewarded/broken", 500},
               {"/ads/rewarded/late", 200},
               {"/ads/rewarded/level?fault=nofill", 204},
               {"/ads/rewarded/level?fault=fail", 500},
               {"/ads/rewarded/level?fault=odd", 400}};
  for (const auto& c : cases) {
    auto res = h.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
  }
  const auto ad = nlohmann::json::parse(h.Get("/ads/rewarded/level")->body);
  EXPECT_EQ(ad["unit"], "level");
  // The video must run longer than the wait for its close button, or there would be no time in
  // which to close it early.
  EXPECT_GT(ad["seconds"].get<double>(), ad["close_after"].get<double>());
  EXPECT_FALSE(ad["title"].get<std::string>().empty());
}

}  // namespace
