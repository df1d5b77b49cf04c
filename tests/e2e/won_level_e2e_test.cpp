// The game binary, headless and seeded: a whole level won through the script interface, played
// by a small solver that reads "print pattern" and "print board", then the end panel and the
// stored record checked against what the solver's moves must give.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board/stars.h"
#include "hexspin_process.h"
#include "platform/temp_dir.h"
#include "profile/user.h"
#include "script_answers.h"
#include "solver.h"

namespace {

// Comments and blank lines stay in the result, because the level test must see the "# play" line
// before isCommand filters the rest. A file that does not open gives an empty list, not an error.
std::vector<std::string> scriptLines(const std::string& file) {
  std::ifstream in(e2e::scriptFile(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Blanks before the first character are skipped, so an indented '#' still makes a comment, and a
// line of spaces or tabs alone gives npos and is no command.
bool isCommand(const std::string& line) {
  const auto at = line.find_first_not_of(" \t");
  return at != std::string::npos && line[at] != '#';
}

// `print OBJECT` answers "NAME shown|hidden key=value …".
bool printedShown(const e2e::Reply& a) { return !a.lines.empty() && a.lines[0].find(" shown") != std::string::npos; }
std::string printedText(const e2e::Reply& a) {
  return a.lines.empty() ? "" : e2e::attribute(a.lines[0], "text").value_or("");
}

TEST(WonLevelEndToEnd, AWholeLevelWonIsShownAndStored) {
  testing_support::TempDir dir;
  const std::string store = dir.file("store.db");
  {
    e2e::Session setup({"--headless", "--store", store});
    const e2e::Send send = e2e::sender(setup);
    for (const auto& line : scriptLines("won_level_store.script"))
      if (isCommand(line)) {
        ASSERT_TRUE(send(line).ok()) << line;
      }
    // The first process has to end before the second opens the same store, so that the game starts
    // from what the setup script left there.
    ASSERT_EQ(setup.finish(), 0);
  }

  e2e::Session game({"--headless", "--store", store, "--seed", "5", "--scene", "Game"});
  const e2e::Send send = e2e::sender(game);
  e2e::LevelPlayed played;
  std::map<std::string, e2e::Reply> printed;
  for (const auto& line : scriptLines("won_level.script")) {
    // This test comes before the isCommand filter, which would drop the marker as a comment. It
    // splits the script: lines above it are sent before the solver plays, lines below it once the
    // level is won.
    if (line == "# play") {
      played = e2e::playLevel(send, false);  // the scene starts turning anticlockwise
      ASSERT_EQ(played.error, "");
      continue;
    }
    if (!isCommand(line)) continue;
    const auto answer = send(line);
    ASSERT_TRUE(answer.ok()) << line << ": " << answer.status;
    // Answers are kept under the whole command line, so the lookups below must spell it exactly as
    // the script does; a command sent twice keeps its last answer.
    printed[line] = answer;
  }
  ASSERT_EQ(game.finish(), 0);
  const int leftMovesCount = played.leftMovesCount, totMoves = played.totMoves, points = played.points;

  const int stars = board::starsFor(leftMovesCount, totMoves);
  EXPECT_EQ(printedShown(printed["print startMiddle"]), stars >= 2);
  EXPECT_EQ(printedShown(printed["print startRight"]), stars >= 3);
  EXPECT_EQ(printedText(printed["print pointText"]), std::to_string(points));
  // Panel and stored record must agree on one sum: if the solver made 30 points, both this text
  // and user->points below have to be 150.
  EXPECT_EQ(printedText(printed["print finalPointText"]), std::to_string(120 + points));

  const auto& userLines = printed["print text user"].lines;
  ASSERT_FALSE(userLines.empty());
  const std::string prefix = "user=\"";
  // Searching backwards from position 0 can match only at the very start, so this is a "starts
  // with" check.
  ASSERT_EQ(userLines[0].rfind(prefix, 0), 0u) << userLines[0];
  const std::string unescaped = e2e::storedText(userLines[0], "user").value_or("");
  const auto user = profile::parseUser(unescaped);
  ASSERT_TRUE(user) << user.error() << "\n" << unescaped;
  EXPECT_EQ(user->lifes, 5);
  EXPECT_EQ(user->points, 120 + points);
  ASSERT_EQ(user->planetDTO.size(), 1u);
  ASSERT_EQ(user->planetDTO[0].levelDTOs.size(), 2u);
  EXPECT_EQ(user->planetDTO[0].levelDTOs[0], (profile::LevelDTO{leftMovesCount, 0, stars}));
  EXPECT_EQ(user->planetDTO[0].levelDTOs[1], (profile::LevelDTO{0, 1, 0}));
  EXPECT_FALSE(user->planetDTO[0].hasFinished);
}

}  // namespace
