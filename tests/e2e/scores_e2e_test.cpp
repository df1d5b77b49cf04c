// Scores that fill: a won level's points reach the leaderboard and its first levels the
// achievements, through the real binary against hexspin-services; and what is won while the
// services are away waits in the store until they are back, then goes once.
#include <gtest/gtest.h>

#include <utility>

#include "online_rig.h"
#include "script_answers.h"

namespace {

using e2e::must;
using e2e::OnlineRig;

// The tests drive a live game one script line at a time and compare what its screens show with
// what the player won. Each one starts an OnlineRig, opens a session on it, plays level 1 through
// the solver and carries the end panel's total as text into the later expectations, so no won
// score is written down here. The rig is declared before the session and so outlives it. Actions
// that involve the services are followed by `games ready` before their result is checked. Pictures
// are taken when HEXSPIN_SHOTS names a folder.
std::string shots() {
  const char* dir = std::getenv("HEXSPIN_SHOTS");
  return dir ? dir : "";
}

void shot(const e2e::Send& send, const std::string& name) {
  if (shots().empty()) return;
  must(send, "wait 0.4");  // the screen has eased in
  must(send, "screenshot " + shots() + "/" + name + ".png");
}

// From the map into level 1, played to its end panel; the total points it shows.
std::string winFirstLevel(const e2e::Send& send) {
  must(send, "tap ManageLevelView0");
  must(send, "expect scene Game");
  must(send, "wait 4.5");
  // `false` tells the player that turns start out counter-clockwise, so an arrow is tapped only
  // when the solution first needs a clockwise turn.
  const e2e::LevelPlayed played = e2e::playLevel(send, false);
  EXPECT_EQ(played.error, "");
  must(send, "wait 1");
  must(send, "expect shown ENDGameObject");
  const auto total = must(send, "print finalPointText");
  // Takes what lies between the first and last quote of the answer: text="150" gives 150. With no
  // answer or no quote the result is empty, which both callers reject.
  const auto at = total.empty() ? std::string::npos : total[0].find('"');
  return at == std::string::npos ? "" : total[0].substr(at + 1, total[0].rfind('"') - at - 1);
}

// "?" stands for an answer that is not KEY="VALUE", so a key that was never stored cannot pass for
// an emptied outbox.
std::string outbox(const e2e::Send& send) {
  return e2e::storedText(must(send, "print text gamesOutbox"), "gamesOutbox").value_or("?");
}

TEST(ScoresE2e, AWonLevelPutsThePlayersRowOnTheLeaderboardAndUnlocksTheFirstAchievement) {
  OnlineRig rig({"--player-name", "Grace"});
  for (const auto& [name, score] : {std::pair{"Ada", 900}, std::pair{"Lin", 100}}) {
    // Other players of the same service scored first.
    standin_test::ServicesProcess other({"--data", rig.dataDir(), "--player-name", name});
    // The other process works on the rig's data folder, so the rig's key fits it and its score
    // lands where the rig's services keep theirs.
    ASSERT_TRUE(e2e::postScore(other.port(), rig.key(), score));
  }
  auto game = rig.open("Menu", e2e::recordWith(5), "set int HasIntro 1\n");
  const e2e::Send send = e2e::sender(*game);
  must(send, "games ready");
  must(send, "tap playScript");
  must(send, "expect scene SelectLevel");
  const std::string total = winFirstLevel(send);
  // An empty total has to stop the test here, because std::stoi below throws on it.
  ASSERT_NE(total, "");
  must(send, "games ready");
  EXPECT_EQ(outbox(send), "") << "every post was taken";

  must(send, "tap NextGame");
  must(send, "tap GoHome");
  must(send, "expect scene Menu");
  must(send, "games ready");
  must(send, "tap topLoader");
  must(send, "games ready");
  // The expected rows hold only for a total strictly between Lin's 100 and Ada's 900: 150 puts
  // Grace at rank 2, while 950 would put her above Ada.
  ASSERT_GT(std::stoi(total), 100);
  ASSERT_LT(std::stoi(total), 900);
  must(send, "expect text gamesName0 \"Ada\"");
  must(send, "expect text gamesName1 \"Grace (you)\"");
  must(send, "expect text gamesRank1 \"2\"");
  must(send, "expect text gamesScore1 \"" + total + "\"");
  must(send, "expect text gamesName2 \"Lin\"");
  shot(send, "scores-leaderboard");
  must(send, "tap gamesScreenOther");
  must(send, "games ready");
  must(send, "expect text gamesScreenTitle \"Achievements\"");
  must(send, "expect text gamesAchievementState0 \"Unlocked\"");
  must(send, "expect text gamesAchievementState1 \"Locked \u00b7 1 of 3\"");
  shot(send, "scores-achievements");
  must(send, "tap gamesScreenOther");
  must(send, "games ready");
  must(send, "expect text gamesScreenTitle \"Leaderboard\"");
  EXPECT_EQ(game->finish(), 0);
}

TEST(ScoresE2e, AWinWhileTheServicesAreAwayIsKeptAndSentOnceWhenTheyAreBack) {
  OnlineRig rig({"--player-name", "Grace"});
  std::string total;
  {
    // Stopped before the game opens, so the services are away for the whole session.
    rig.stop();
    auto game = rig.open("SelectLevel", e2e::recordWith(5));
    const e2e::Send send = e2e::sender(*game);
    total = winFirstLevel(send);
    ASSERT_NE(total, "");
    must(send, "wait 0.5");
    const std::string kept = outbox(send);
    // The stored text has its escapes undone by storedText, so the search can use plain quotes.
    EXPECT_NE(kept.find("\"score\":" + total), std::string::npos) << kept;
    EXPECT_NE(kept.find("hxs-ach-level-0001"), std::string::npos) << kept;
    EXPECT_NE(kept.find("hxs-ach-level-0003"), std::string::npos) << kept;
    // The first session ends before the second one opens the same store.
    EXPECT_EQ(game->finish(), 0);
  }
  // Must come before the next session, since it rewrites services.json with the new address.
  rig.restart();
  // The same device again: its record and what it kept as they were.
  auto game = std::make_unique<e2e::Session>(std::vector<std::string>{
      "--headless", "--store", rig.storeDir(), "--seed", "5", "--services", rig.settings(), "--scene", "Menu"});
  const e2e::Send send = e2e::sender(*game);
  must(send, "games ready");
  must(send, "wait 0.2");
  must(send, "games ready");
  EXPECT_EQ(outbox(send), "") << "the kept posts were sent and taken out";
  must(send, "tap topLoader");
  must(send, "games ready");
  // Nobody else posted to this rig's data, so the player's row is the first.
  must(send, "expect text gamesName0 \"Grace (you)\"");
  must(send, "expect text gamesScore0 \"" + total + "\"");
  must(send, "tap gamesScreenOther");
  must(send, "games ready");
  must(send, "expect text gamesAchievementState0 \"Unlocked\"");
  EXPECT_EQ(game->finish(), 0);
}

}  // namespace
