// What the online layers make of the services' answers, malformed ones included, and how the
// leaderboard screen fits a long board.
#include <gtest/gtest.h>

#include <string>

#include "flows/flow_fixture.h"
#include "platform/ads/house_ad.h"
#include "platform/gameservices/games_answers.h"
#include "platform/gameservices/games_screens.h"

namespace {

// Feeds JSON bodies, sound and malformed, to the sign-in, leaderboard, achievements and house-ad
// parsers, then fills leaderboard screens to see which rows and texts come out. A body of the
// wrong shape gives an error result, while a bad field costs only its own row or, in a house ad,
// gives way to a limit or a default. The screen tests launch a Flow, open the leaderboard with a
// loading text, fill it, and read the outcome back from objects named by row index, such as
// gamesName0.
TEST(ServiceAnswers, MalformedAnswersAreErrorsNotCrashes) {
  const char* bodies[] = {"", "null", "[]", "{", "\"text\"", "{\"items\":7}", "{\"items\":{}}"};
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    EXPECT_FALSE(gameservices::parseSignIn(body).ok());
    EXPECT_FALSE(gameservices::parseLeaderboard(body).ok());
    EXPECT_FALSE(gameservices::parseAchievements(body).ok());
  }
  EXPECT_FALSE(gameservices::parseSignIn(R"({"player_id":"p1"})").ok()) << "no token";
  // Valid JSON is not enough: an array is refused because an ad has to be an object.
  EXPECT_FALSE(ads::parseHouseAd("[1,2]").ok());
}

TEST(ServiceAnswers, RowsWithBadFieldsAreSkippedAndTextsCut) {
  const std::string longName(200, 'x');
  auto board = gameservices::parseLeaderboard(
      R"({"name":"Points","player_id":"me","items":[{"rank":1,"player_id":"a","name":")" + longName +
      R"(","score":9},{"rank":"2","score":5},{"rank":3,"score":1.5},7,{"rank":4,"player_id":"me","name":"Me","score":3}]})");
  ASSERT_TRUE(board.ok()) << board.error();
  // Two of the five items survive. The others fall to a rank given as text, a fractional score and
  // an item that is no object.
  ASSERT_EQ(board->rows.size(), 2u);
  EXPECT_EQ(board->rows[0].name.size(), 64u);
  EXPECT_FALSE(board->rows[0].own);
  // A row is the player's own when its player_id equals the one at the top of the body, here "me".
  EXPECT_TRUE(board->rows[1].own);
  EXPECT_EQ(board->rows[1].rank, 4);
}

// Out-of-range times are clamped and unusable ones replaced. A length of 1e9 becomes 30 and 0
// becomes 1; closeAfter stays between 0 and the ad's length, so 9 in a one-second ad becomes 1. A
// length given as text counts as absent and yields 5. A colour needs six hex digits after '#' and
// gains an opaque FF; otherwise the default applies.
TEST(ServiceAnswers, AHouseAdKeepsItsTimesWithinReason) {
  struct Case {
    const char* body;
    double seconds, closeAfter;
    std::uint32_t colour;
  } cases[] = {
      {R"({"seconds":5,"close_after":2,"colour":"#2FA37F"})", 5, 2, 0x2FA37FFF},
      {R"({"seconds":1e9,"close_after":-3})", 30, 0, 0x56B4E9FF},
      {R"({"seconds":0,"close_after":9,"colour":"red"})", 1, 1, 0x56B4E9FF},
      {R"({"seconds":"5","colour":"#12345G"})", 5, 2, 0x56B4E9FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    auto ad = ads::parseHouseAd(c.body);
    // Bad fields never fail the ad as a whole, so each case must parse.
    ASSERT_TRUE(ad.ok());
    EXPECT_EQ(ad->seconds, c.seconds);
    EXPECT_EQ(ad->closeAfter, c.closeAfter);
    EXPECT_EQ(ad->colour, c.colour);
    // No case supplies a title, so this checks that a fallback text is filled in.
    EXPECT_FALSE(ad->title.empty());
  }
}

TEST(LeaderboardScreen, ThePlayersOwnRowTakesTheLastPlaceWhenItRanksBelowTheTop) {
  flowtest::Flow flow;
  flow.launch();
  gameservices::GamesScreens screens(flow.engine());
  std::vector<gameservices::LeaderboardRow> rows;
  for (int r = 1; r <= 12; ++r) rows.push_back({r, "P" + std::to_string(r), 1000 - r, r == 12});
  screens.openLeaderboard("Loading\u2026");
  screens.fillLeaderboard("Points", rows);
  // Row indexes start at 0 and ranks at 1, so the row above the last one shows rank `last`.
  const int last = gameservices::GamesScreens::kLeaderboardRows - 1;
  EXPECT_EQ(flow.find("gamesRank" + std::to_string(last))->text(), "12");
  EXPECT_EQ(flow.find("gamesName" + std::to_string(last))->text(), "P12 (you)");
  EXPECT_EQ(flow.find("gamesRank" + std::to_string(last - 1))->text(), std::to_string(last));
  EXPECT_EQ(flow.find("gamesRow" + std::to_string(last + 1)), nullptr);
  screens.close();
  flow.frame();
  EXPECT_FALSE(screens.isOpen());
  EXPECT_FALSE(flow.shown("gamesScreen"));
}

TEST(ServiceAnswers, LongNamesAreCutBetweenCharacters) {
  std::string accents;
  for (int i = 0; i < 40; ++i) accents += "\u00e9";  // two bytes each
  auto board =
      gameservices::parseLeaderboard(R"({"name":"Points","items":[{"rank":1,"name":")" + accents + R"(","score":9}]})");
  ASSERT_TRUE(board.ok()) << board.error();
  ASSERT_EQ(board->rows.size(), 1u);
  // 40 accents take 80 bytes, and the 64-byte limit falls exactly after the 32nd, so nothing is
  // split.
  EXPECT_EQ(board->rows[0].name, accents.substr(0, 64));
  auto odd = gameservices::parseLeaderboard(R"({"name":"Points","items":[{"rank":1,"name":"x)" + accents +
                                            R"(","score":9}]})");
  ASSERT_TRUE(odd.ok());
  // The leading "x" shifts every accent by one byte. After 31 of them 63 bytes are used, and the
  // next would need bytes 64 and 65, so it is dropped.
  EXPECT_EQ(odd->rows[0].name, "x" + accents.substr(0, 62)) << "the character that would be split goes whole";
}

// Each shortened text comes to 15 characters, counted as characters and not bytes, with the
// ellipsis and " (you)" included: "Wolfesch" is 8, plus 1, plus 6. The name gives way, never the "
// (you)" mark. Short texts keep the large size.
TEST(LeaderboardScreen, LongNamesEndBeforeTheScoreColumn) {
  struct Case {
    const char* name;
    bool own;
    const char* shown;
    float size;
  } cases[] = {
      {"Ada", false, "Ada", gameservices::kRowNameLarge},
      {"Grace", true, "Grace (you)", gameservices::kRowNameLarge},
      {"Traveller", true, "Traveller (you)", gameservices::kRowNameSmall},
      {"Alexandria Ocasio", false, "Alexandria Oca\u2026", gameservices::kRowNameSmall},
      {"Wolfeschlegelstein", true, "Wolfesch\u2026 (you)", gameservices::kRowNameSmall},
      {"\u00c9lodie-Ang\u00e9lique Dubois", false, "\u00c9lodie-Ang\u00e9liq\u2026", gameservices::kRowNameSmall},
  };
  flowtest::Flow flow;
  flow.launch();
  gameservices::GamesScreens screens(flow.engine());
  std::vector<gameservices::LeaderboardRow> rows;
  // The size is read before the push, so ranks run from 1. The score has three digits throughout,
  // which leaves names their full room.
  for (const Case& c : cases) rows.push_back({static_cast<int>(rows.size()) + 1, c.name, 100, c.own});
  screens.openLeaderboard("Loading\u2026");
  screens.fillLeaderboard("Points", rows);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    engine::GameObject* name = flow.find("gamesName" + std::to_string(i));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), cases[i].shown);
    EXPECT_EQ(name->label->size, cases[i].size);
  }
}

TEST(LeaderboardScreen, BigScoresLeaveNamesLessRoom) {
  EXPECT_EQ(gameservices::rowNameRoom(3), gameservices::kRowNameCharacters);
  EXPECT_LT(gameservices::rowNameRoom(7), gameservices::rowNameRoom(4));
  // 19 digits is the length of the largest 64-bit score.
  EXPECT_GE(gameservices::rowNameRoom(19), 8u) << "a name keeps a few characters whatever the score";
  flowtest::Flow flow;
  flow.launch();
  gameservices::GamesScreens screens(flow.engine());
  screens.openLeaderboard("Loading\u2026");
  screens.fillLeaderboard("Points", {{1, "Wolfeschlegelstein", 1234567, true}, {2, "Ada", 5, false}});
  const std::string shown = flow.find("gamesName0")->text();
  EXPECT_EQ(shown, gameservices::leaderboardRowName("Wolfeschlegelstein", true, gameservices::rowNameRoom(7)).text);
  // Sizes here are bytes: the compared text has 17, as its ellipsis takes three.
  EXPECT_LT(shown.size(), std::string("Wolfesch\u2026 (you)").size());
  EXPECT_EQ(flow.find("gamesName1")->text(), "Ada");
}

}  // namespace
