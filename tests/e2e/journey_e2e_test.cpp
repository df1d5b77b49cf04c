// The game binary, headless and seeded, on a fresh store, driven line by line the way a new player
// goes: the menu, play, the intro to its end, the planet map, level 1 with its tutorial, the level
// won by the solver, the end panel, and back on the map with level 2 open and the stars shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/stars.h"
#include "hexspin_process.h"
#include "platform/temp_dir.h"
#include "profile/user.h"
#include "script_answers.h"
#include "solver.h"

namespace {

// The step texts the tutorial waits at for a turn, as `print tutorialText` quotes them.
constexpr const char* kTurnStep = "text=\"Left Direction is on \\n check it out! \"";
constexpr const char* kDirectionStep = "text=\"Good! Change Direction\\n and check it out again! \"";

bool has(const e2e::Reply& r, const std::string& part) {
  return !r.lines.empty() && r.lines[0].find(part) != std::string::npos;
}

// Lets time pass a quarter second at a time, up to `seconds`, until `print OBJECT` shows `part`.
// The tutorial's steps are found by what they show, not by counting its seconds.
bool waitFor(const e2e::Send& send, const std::string& object, const std::string& part, double seconds = 60) {
  for (double waited = 0; waited <= seconds; waited += 0.25) {
    if (has(send("print " + object), part)) return true;
    if (!send("wait 0.25").ok()) return false;
  }
  return false;
}

// The moves left a `print pattern` answer shows, or -1.
int budget(const e2e::Reply& r) {
  if (r.lines.empty()) return -1;
  const auto p = e2e::parsePattern(r.lines[0]);
  return p ? p->moves : -1;
}

TEST(JourneyEndToEnd, AFreshStoreFromTheMenuToAWonLevelAndTheNextLevelOpen) {
  testing_support::TempDir dir;
  e2e::Session game({"--headless", "--seed", "11", "--store", dir.file("store.db")});
  const e2e::Send send = e2e::sender(game);
  // Every line must pass; the first that does not stops the journey with what the game said.
  auto step = [&](const std::string& line) {
    const e2e::Reply r = send(line);
    if (!r.ok()) ADD_FAILURE() << line << ": " << r.status;
    return r;
  };

  // The menu, play, the intro to its end, the planet map of a new player.
  for (const char* line : {"expect scene Menu", "tap playScript", "expect scene Intro", "wait 6",
                           "expect scene SelectLevel", "expect int HasIntro 1", "expect text livesText \"5\""})
    step(line);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(has(step("print ManageLevelView0"), "image=level-open"));
  EXPECT_TRUE(has(step("print ManageLevelView1"), "image=level-locked"));

  // Level 1 spends a life and opens the game scene, with the tutorial: nothing stored says it ran.
  for (const char* line : {"tap ManageLevelView0", "expect scene Game", "expect int currentLevel 0"}) step(line);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(step("print int hasTutorial").lines, std::vector<std::string>{"hasTutorial none"});
  ASSERT_TRUE(waitFor(send, "loadingScreen", "loadingScreen hidden", 10));
  ASSERT_TRUE(has(step("print tutorial"), "tutorial shown"));
  const int budgetBefore = budget(step("print pattern"));
  ASSERT_GT(budgetBefore, 2);

  // The tutorial's two turns: a ring anticlockwise, then the other arrow and the ring again.
  ASSERT_TRUE(waitFor(send, "tutorialText", kTurnStep));
  for (const char* line : {"tap rotate13", "wait 1"}) step(line);
  ASSERT_TRUE(waitFor(send, "tutorialText", kDirectionStep));
  for (const char* line : {"tap tutorialArrowR", "tap rotate13", "wait 1"}) step(line);
  ASSERT_TRUE(waitFor(send, "tutorial", "tutorial hidden"));
  step("expect int hasTutorial 1");
  const int tutorialTurns = budgetBefore - budget(step("print pattern"));
  EXPECT_EQ(tutorialTurns, 2);
  ASSERT_FALSE(HasFailure());

  // The level, won by the solver; the end panel shows its stars.
  const e2e::LevelPlayed played = e2e::playLevel(send, std::nullopt);
  ASSERT_EQ(played.error, "");
  step("wait 1");
  EXPECT_TRUE(has(step("print ENDGameObject"), "ENDGameObject shown"));
  step("wait 1.5");
  int panelStars = 0;
  for (const char* star : {"startLeft", "startMiddle", "startRight"})
    panelStars += has(step(std::string("print ") + star), std::string(star) + " shown");
  EXPECT_TRUE(has(step("print pointText"), "text=\"" + std::to_string(played.points) + "\""));
  // The tutorial's turns came out of the first pattern's budget, which the stars are rated on.
  const int stars = board::starsFor(played.leftMovesCount, played.totMoves + tutorialTurns);
  EXPECT_EQ(panelStars, stars);

  // On to the map: level 2 open, level 1 with its stars, the record holding both levels.
  for (const char* line : {"tap NextGame", "expect scene SelectLevel", "frames 2"}) step(line);
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(has(step("print ManageLevelView1"), "image=level-open"));
  EXPECT_TRUE(has(step("print levelText1"), "levelText1 shown"));
  EXPECT_TRUE(has(step("print ManageLevelView2"), "image=level-locked"));
  const auto text = e2e::storedText(step("print text user").lines, "user");
  ASSERT_TRUE(text);
  const auto user = profile::parseUser(*text);
  ASSERT_TRUE(user) << user.error() << "\n" << *text;
  ASSERT_EQ(user->planetDTO.size(), 1u);
  ASSERT_EQ(user->planetDTO[0].levelDTOs.size(), 2u) << *text;
  EXPECT_EQ(user->planetDTO[0].levelDTOs[0], (profile::LevelDTO{played.leftMovesCount, 0, stars}));
  EXPECT_EQ(user->planetDTO[0].levelDTOs[1], (profile::LevelDTO{0, 1, 0}));
  EXPECT_EQ(user->points, played.points);
  EXPECT_EQ(user->lifes, 5) << "the life spent on the level came back with the win";
  const char* mapStars[] = {"startLeft", "startMiddle", "startRight"};
  for (int s = 0; s < 3; ++s) {
    const std::string name = std::string(mapStars[s]) + "0";
    EXPECT_TRUE(has(step("print " + name), name + (s < stars ? " shown" : " hidden"))) << name;
    EXPECT_TRUE(has(step(std::string("print ") + mapStars[s] + "1"), " hidden"));
  }
  step("expect text livesText \"5\"");

  // The map with a level won, for a look when pictures are asked for.
  step("screenshot " + dir.file("journey_map.png"));
  if (const char* keep = std::getenv("HEXSPIN_SCREEN_DIR"); keep != nullptr && *keep != '\0') {
    std::error_code ec;
    std::filesystem::copy_file(dir.file("journey_map.png"), std::filesystem::path(keep) / "journey_map.png",
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
  EXPECT_EQ(game.finish(), 0);
}

}  // namespace
