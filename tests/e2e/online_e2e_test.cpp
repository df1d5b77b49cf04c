// The leaderboard, the video for five more moves and the lives video through the real binary,
// against hexspin-services on a free port; and a unit that has no video.
#include <gtest/gtest.h>

#include <filesystem>

#include "online_rig.h"
#include "platform/clock.h"
#include "script_answers.h"

namespace {

using e2e::must;
using e2e::OnlineRig;

std::string shots() {
  const char* dir = std::getenv("HEXSPIN_SHOTS");
  return dir ? dir : "";
}

void shot(const e2e::Send& send, const std::string& name) {
  if (!shots().empty()) must(send, "screenshot " + shots() + "/" + name + ".png");
}

TEST(OnlineE2e, TheLeaderboardShowsTheScoresWithThePlayersOwnRowMarked) {
  OnlineRig rig({"--player-name", "Grace"});
  {
    // Another player of the same service scored first.
    standin_test::ServicesProcess ada({"--data", rig.dataDir(), "--player-name", "Ada"});
    ASSERT_TRUE(e2e::postScore(ada.port(), rig.key(), 900));
  }
  ASSERT_TRUE(e2e::postScore(rig.port(), rig.key(), 450));
  auto game = rig.open("Menu", e2e::recordWith(5));
  const e2e::Send send = e2e::sender(*game);
  must(send, "games ready");
  must(send, "expect text gamesBanner \"Signed in as Grace\"");
  shot(send, "menu-signed-in");
  must(send, "tap topLoader");
  must(send, "games ready");
  must(send, "expect text gamesScreenTitle \"Leaderboard\"");
  must(send, "expect text gamesName0 \"Ada\"");
  must(send, "expect text gamesScore0 \"900\"");
  must(send, "expect text gamesName1 \"Grace (you)\"");
  must(send, "expect text gamesRank1 \"2\"");
  shot(send, "leaderboard");
  must(send, "tap gamesScreenClose");
  must(send, "expect shown topLoader");
  EXPECT_EQ(game->finish(), 0);
}

TEST(OnlineE2e, TheVideoGivesFiveMovesThenTheLevelIsLostWhenTheyRunOut) {
  OnlineRig rig;
  auto game = rig.open("SelectLevel", e2e::recordWith(3));
  const e2e::Send send = e2e::sender(*game);
  must(send, "tap ManageLevelView0");
  must(send, "expect scene Game");
  must(send, "wait 4.5");
  ASSERT_TRUE(e2e::runOutOfMoves(send));
  must(send, "video ready");
  must(send, "expect text WinMovies \"Watch video\"");
  shot(send, "offer");
  must(send, "tap WinMovies");
  must(send, "expect shown adVideo");
  must(send, "wait 2.2");
  shot(send, "video");
  // The close button comes early; the reward only at the end.
  must(send, "expect shown adVideoClose");
  must(send, "expect text cantMovesText \"0\"");
  must(send, "video watch");
  must(send, "expect shown adVideoReward");
  shot(send, "video-reward");
  must(send, "expect text cantMovesText \"5\"");
  must(send, "video close");
  must(send, "expect shown NPCsObject");
  must(send, "expect hidden WinMovesObject");
  ASSERT_TRUE(e2e::runOutOfMoves(send, "LoseGameObject"));
  shot(send, "lose");
  EXPECT_EQ(game->finish(), 0);
}

TEST(OnlineE2e, TheLivesVideoRefillsTheLivesAndReopensTheMap) {
  OnlineRig rig;
  // The last life went a moment ago: none comes back while the map is open.
  const std::string spent = platform::formatLocalTime(platform::SystemClock().now());
  auto game = rig.open("SelectLevel", e2e::recordWith(0), "set text lastLifeUsed " + spent + "\n");
  const e2e::Send send = e2e::sender(*game);
  must(send, "tap ManageLevelView0");
  must(send, "expect shown moreLifes");
  must(send, "video ready");
  must(send, "expect text WatchVideo \"Watch a video\"");
  shot(send, "out-of-lives");
  must(send, "tap WatchVideo");
  must(send, "video watch");
  must(send, "expect scene SelectLevel");
  must(send, "expect text livesText \"5\"");
  const auto user = e2e::storedText(must(send, "print text user"), "user");
  ASSERT_TRUE(user);
  const auto record = nlohmann::json::parse(*user);
  EXPECT_EQ(record["lifes"], 5);
  EXPECT_EQ(record["points"], 120) << "the rest of the record is kept";
  must(send, "expect text lastLifeUsed " + spent);
  EXPECT_EQ(game->finish(), 0);
}

TEST(OnlineE2e, AUnitWithoutAVideoLeavesTheOfferAsItWas) {
  OnlineRig rig({"--ad-fault", "hexspin-rewarded-level=nofill"});
  auto game = rig.open("SelectLevel", e2e::recordWith(3));
  const e2e::Send send = e2e::sender(*game);
  must(send, "tap ManageLevelView0");
  must(send, "wait 4.5");
  ASSERT_TRUE(e2e::runOutOfMoves(send));
  must(send, "video ready");
  must(send, "expect text WinMovies \"No video available\"");
  shot(send, "offer-no-video");
  must(send, "tap WinMovies");
  must(send, "wait 1");
  must(send, "expect shown WinMovesObject");
  must(send, "expect text WinMovies \"No video available\"");
  must(send, "expect text cantMovesText \"0\"");
  EXPECT_EQ(game->finish(), 0);
}

// Settings the game cannot use, or a service that does not answer: the menu says so once a run;
// later menus try the sign-in again quietly, and the Scores button still answers every tap.
TEST(OnlineE2e, UnusableGameServicesAreAnnouncedOnceAndScoresAlwaysAnswers) {
  struct Case {
    const char* what;
    const char* settings;  // nullptr: a directory where the file should be
  } cases[] = {
      {"malformed", "{\"appId\": \"hexspin\", \"games\": "},
      {"a directory", nullptr},
      {"a closed port",
       R"({"appId":"hexspin","games":{"url":"http://127.0.0.1:9"},"ads":{"url":"http://127.0.0.1:9"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    const std::string file = dir.file("services.json");
    if (c.settings != nullptr)
      testing_support::writeBytes(file, c.settings);
    else
      std::filesystem::create_directory(file);
    e2e::Session game({"--headless", "--store", dir.file("data"), "--services", file});
    const e2e::Send send = e2e::sender(game);
    must(send, "games ready");
    must(send, "expect text gamesBanner \"Game services are unavailable\"");
    must(send, "wait 3");
    for (int visit = 0; visit < 2; ++visit) {
      must(send, "tap NavigateSignup");
      must(send, "tap backLogin");
      must(send, "games ready");
      const e2e::Reply banner = send("print gamesBanner");
      EXPECT_FALSE(banner.ok() && !banner.lines.empty() && banner.lines[0].find(" shown") != std::string::npos)
          << "visit " << visit << ": " << e2e::joined(banner.lines);
    }
    must(send, "tap topLoader");
    must(send, "games ready");
    must(send, "expect text gamesBanner \"Game services are unavailable\"");
    game.finish();  // its exit is 1: the prints of a banner that had gone failed, as they should
  }
}

}  // namespace
