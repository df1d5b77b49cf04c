// Two copies of the game binary on one store, as a player who launches it twice has them: each
// driven line by line, one step here and one there. Whatever one copy stores, the other neither
// undoes, gives twice nor files under another level.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/stars.h"
#include "hexspin_process.h"
#include "platform/clock.h"
#include "platform/temp_dir.h"
#include "profile/user.h"
#include "script_answers.h"
#include "solver.h"

namespace {

// One running copy of the game on `store`.
class Copy {
 public:
  Copy(const std::string& store, int seed)
      : session_({"--headless", "--store", store, "--seed", std::to_string(seed)}), send_(e2e::sender(session_)) {}

  // Sends a line that must pass; its printed lines.
  std::vector<std::string> run(const std::string& line) {
    const e2e::Reply r = send_(line);
    EXPECT_TRUE(r.ok()) << line << ": " << r.status;
    return r.lines;
  }
  // The record as this copy reads it from the store now.
  std::optional<profile::User> record() {
    const auto lines = run("print text user");
    if (lines.empty()) return std::nullopt;
    const auto text = e2e::storedText(lines[0], "user");
    if (!text) return std::nullopt;
    auto parsed = profile::parseUser(*text);
    if (!parsed) return std::nullopt;
    return std::move(parsed).value();
  }
  // From the menu to the map.
  void openMap() {
    run("expect scene Menu");
    run("tap playScript");
    run("expect scene SelectLevel");
  }
  // Plays the open game scene to its win; the level's rating.
  e2e::LevelPlayed winLevel() {
    run("expect scene Game");
    run("wait 4.5");  // the loading overlay
    e2e::LevelPlayed played = e2e::playLevel(send_, false);
    EXPECT_EQ(played.error, "");
    run("wait 2");
    run("expect shown ENDGameObject");
    return played;
  }
  int finish() { return session_.finish(); }

 private:
  e2e::Session session_;
  e2e::Send send_;
};

// A record on planet 0 with the given lives and one entry per level (its stars), as JSON text.
std::string recordText(int lives, const std::vector<int>& stars, int points) {
  profile::User u = profile::firstRecord("3c9d2f1e-7a4b-4c8d-9e6f-0a1b2c3d4e5f");
  u.lifes = lives;
  u.points = points;
  u.planetDTO[0].levelDTOs.clear();
  for (int l = 0; l < static_cast<int>(stars.size()); ++l) u.planetDTO[0].levelDTOs.push_back({0, l, stars[l]});
  return profile::toJson(u);
}

// The store both copies start from: tutorial and intro seen, music off, planet 0, and the record.
void seed(const std::string& store, const std::string& record, const std::optional<std::string>& lastLifeUsed) {
  e2e::Session setup({"--headless", "--store", store});
  const e2e::Send send = e2e::sender(setup);
  std::vector<std::string> lines = {"set int hasTutorial 1",  "set int HasIntro 1",
                                    "set int SoundOn 0",      "set int currentPlanetPattern 0",
                                    "set int currentLevel 0", "set text user " + record};
  if (lastLifeUsed) lines.push_back("set text lastLifeUsed " + *lastLifeUsed);
  for (const auto& line : lines) ASSERT_TRUE(send(line).ok()) << line;
  ASSERT_EQ(setup.finish(), 0);
}

std::string minutesAgo(double minutes) {
  return platform::formatLocalTime(platform::SystemClock().now().plusSeconds(-60 * minutes));
}

// The map open in B while A plays and wins; an hour later B's map regains a life. The win stays,
// and the life is added to what A left stored.
TEST(TwoCopies, AWinInOneCopySurvivesALifeRegainedOnTheOthersMap) {
  testing_support::TempDir dir;
  const std::string store = dir.file("store.db");
  ASSERT_NO_FATAL_FAILURE(seed(store, recordText(3, {0}, 120), minutesAgo(30)));
  Copy a(store, 5), b(store, 6);

  b.openMap();
  b.run("expect text livesText \"3\"");
  a.openMap();
  a.run("tap ManageLevelView0");
  const e2e::LevelPlayed played = a.winLevel();

  b.run("clock +3600");
  b.run("wait 2.5");
  const auto after = b.record();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->lifes, 4) << "3, one spent in A, one given back by A's win, one regained in B";
  ASSERT_EQ(after->planetDTO[0].levelDTOs.size(), 2u) << "A's win unlocked level 1";
  EXPECT_EQ(after->planetDTO[0].levelDTOs[0].cantStar, board::starsFor(played.leftMovesCount, played.totMoves));
  EXPECT_EQ(after->points, 120 + played.points);
  b.run("expect text livesText \"4\"");
  EXPECT_EQ(a.finish(), 0);
  EXPECT_EQ(b.finish(), 0);
}

// Two levels open at once, one in each copy: both wins count, each under its own level.
TEST(TwoCopies, TwoWinsInTwoCopiesAreBothFiledEachUnderItsOwnLevel) {
  testing_support::TempDir dir;
  const std::string store = dir.file("store.db");
  ASSERT_NO_FATAL_FAILURE(seed(store, recordText(5, {1, 0}, 0), std::nullopt));
  Copy a(store, 5), b(store, 7);

  a.openMap();
  a.run("tap ManageLevelView0");
  b.openMap();
  b.run("tap ManageLevelView1");  // "currentLevel" is 1 from here on, for both copies
  const e2e::LevelPlayed wonInA = a.winLevel();
  const e2e::LevelPlayed wonInB = b.winLevel();

  const auto after = a.record();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->lifes, 5) << "two spent, two given back";
  EXPECT_EQ(after->points, wonInA.points + wonInB.points);
  const auto& levels = after->planetDTO[0].levelDTOs;
  ASSERT_EQ(levels.size(), 3u) << "B's win of level 1 unlocked level 2";
  EXPECT_EQ(levels[0].cantStar, board::starsFor(wonInA.leftMovesCount, wonInA.totMoves));
  EXPECT_EQ(levels[0].score, wonInA.leftMovesCount) << "planet 0, level 0 scores the moves left";
  EXPECT_EQ(levels[1].cantStar, board::starsFor(wonInB.leftMovesCount, wonInB.totMoves));
  EXPECT_EQ(levels[1].score, wonInB.leftMovesCount);
  EXPECT_EQ(a.finish(), 0);
  EXPECT_EQ(b.finish(), 0);
}

// Two lives spent in A while B's map is open: B's regain an hour later brings back one, not both.
TEST(TwoCopies, LivesSpentInOneCopyStaySpentWhenTheOthersMapRegainsOne) {
  testing_support::TempDir dir;
  const std::string store = dir.file("store.db");
  ASSERT_NO_FATAL_FAILURE(seed(store, recordText(4, {0}, 0), minutesAgo(10)));
  Copy a(store, 5), b(store, 6);

  b.openMap();
  a.openMap();
  for (int spend = 0; spend < 2; ++spend) {
    a.run("tap ManageLevelView0");
    a.run("wait 4.5");
    a.run("tap backToHome");
    a.run("tap GoHome");  // the pause menu's "Level map": the life stays spent
    a.run("expect scene SelectLevel");
  }
  a.run("expect text livesText \"2\"");
  b.run("wait 1.5");
  b.run("expect text livesText \"2\"");

  // Each copy's clock runs with its own frames: A's is some seconds ahead after its two levels, so
  // B moves an hour and a minute to be an hour past A's second spend.
  b.run("clock +3660");
  b.run("wait 2.5");
  const auto after = b.record();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->lifes, 3);
  b.run("expect text livesText \"3\"");
  a.run("wait 1.5");
  a.run("expect text livesText \"3\"");
  EXPECT_EQ(a.finish(), 0);
  EXPECT_EQ(b.finish(), 0);
}

}  // namespace
