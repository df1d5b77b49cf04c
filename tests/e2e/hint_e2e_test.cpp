// The game binary, headless and seeded: a level played by following `print hint` alone is won
// within every pattern's budget, and the end panel shows the moves made beside the par.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hexspin_process.h"
#include "platform/temp_dir.h"
#include "script_answers.h"
#include "solver.h"

namespace {

TEST(HintEndToEnd, ALevelPlayedByHintsAloneIsWonWithinEveryBudget) {
  testing_support::TempDir dir;
  const std::string store = dir.file("store.db");
  {
    // This session lives in its own block and has exited before the game under test opens the same
    // store.
    e2e::Session setup({"--headless", "--store", store});
    const e2e::Send send = e2e::sender(setup);
    std::ifstream in(e2e::scriptFile("won_level_store.script"));
    // Blank lines and # lines are skipped here, because a live session is sent one command at a
    // time and waits for an answer to each.
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') {
        ASSERT_TRUE(send(line).ok()) << line;
      }
    ASSERT_EQ(setup.finish(), 0);
  }

  e2e::Session game({"--headless", "--store", store, "--seed", "14", "--scene", "Game"});
  const e2e::Send send = e2e::sender(game);
  ASSERT_TRUE(send("wait 4").ok());
  bool clockwise = false;  // the scene starts turning anticlockwise
  int moves = 0;
  for (int pattern = 0; pattern < 5; ++pattern) {
    const e2e::Reply pat = send("print pattern");
    ASSERT_TRUE(pat.ok() && !pat.lines.empty());
    // Read once per pattern and kept as the starting point: the turn limit and the solved check
    // both compare against it.
    const auto budget = e2e::parsePattern(pat.lines[0]);
    ASSERT_TRUE(budget);
    for (int turn = 0;; ++turn) {
      // With a budget of 3, turns 0, 1 and 2 may be played; a fourth fails the test.
      ASSERT_LT(turn, budget->moves) << "pattern " << pattern << " not solved within its budget";
      const e2e::Reply h = send("print hint");
      ASSERT_TRUE(h.ok() && !h.lines.empty()) << h.status;
      std::istringstream words(h.lines[0]);
      std::string word, way;
      int centre = -1;
      // A line such as "hint 13 clockwise" gives centre 13, tapped below as rotate13.
      words >> word >> centre >> way;
      ASSERT_EQ(word, "hint");
      ASSERT_TRUE(way == "clockwise" || way == "anticlockwise") << h.lines[0];
      // An arrow is tapped only when the hint's direction differs from the one now set, and
      // `clockwise` must change with it to stay in step with the game.
      if ((way == "clockwise") != clockwise) {
        clockwise = !clockwise;
        ASSERT_TRUE(send(clockwise ? "tap tutorialArrowR" : "tap tutorialArrowL").ok());
      }
      ASSERT_TRUE(send("tap rotate" + std::to_string(centre)).ok());
      ASSERT_TRUE(send("wait 0.45").ok());
      ++moves;
      // Solved: the next pattern is already set up (0.1 s after the solve), or, for the last, the
      // solving move was not spent.
      const e2e::Reply after = send("print pattern");
      ASSERT_TRUE(after.ok() && !after.lines.empty());
      const auto now = e2e::parsePattern(after.lines[0]);
      ASSERT_TRUE(now);
      // An ordinary move leaves budget - turn - 1. From a budget of 5, turn 2 normally leaves 2,
      // so 3 means the move was not spent.
      if (now->cells != budget->cells || now->target != budget->target || now->moves == budget->moves - turn) break;
    }
    ASSERT_TRUE(send("wait 1").ok());
  }
  ASSERT_TRUE(send("wait 2").ok());
  EXPECT_TRUE(send("expect shown ENDGameObject").ok());
  // `moves` runs across all five patterns and is not reset between them.
  EXPECT_TRUE(send("expect text yourMovesText \"Your moves: " + std::to_string(moves) + "\"").ok());
  const e2e::Reply best = send("print bestPossibleText");
  ASSERT_FALSE(best.lines.empty());
  const std::string text = e2e::attribute(best.lines[0], "text").value_or("");
  ASSERT_EQ(text.rfind("Best possible: ", 0), 0u) << text;
  // The prefix checked above is 15 characters long, so the number starts at index 15.
  EXPECT_LE(std::stoi(text.substr(15)), moves) << "the par is never more than the moves played";
  if (const char* shots = std::getenv("HEXSPIN_SHOTS")) send(std::string("screenshot ") + shots + "/end_par.png");
  send("wait 1");
  // Exit code 0 also covers the two sends above whose answers are not checked, since a failed line
  // makes it 1.
  ASSERT_EQ(game.finish(), 0);
}

// Planet 0, level 1, seed 7003011: the first pattern wants its two pieces on 5 and 13 and lays them
// on 0 and 17. Three moves of the player's own (asking for a hint before each and not following
// it) bring them to 1 and 13, where ring 4 clockwise solves the pattern: that is the hint. The
// moves are then undone and another way there is taken.
TEST(HintEndToEnd, OneMoveFromSolvedAfterTheirOwnMovesTheHintSolves) {
  testing_support::TempDir dir;
  const std::string store = dir.file("store.db");
  {
    e2e::Session setup({"--headless", "--store", store});
    const e2e::Send send = e2e::sender(setup);
    for (
        const char* line :
        {"set int hasTutorial 1", "set int SoundOn 0", "set int currentPlanetPattern 0", "set int currentLevel 1",
         R"(set text user {"id":"3c9d2f1e-7a4b-4c8d-9e6f-0a1b2c3d4e5f","lifes":4,"name":"","lastName":"","points":120,"patternPlanet":0,"email":"","planetDTO":[{"planetNumber":0,"levelDTOs":[{"score":10,"levelNumber":0,"cantStar":3},{"score":0,"levelNumber":1,"cantStar":0}],"hasFinished":false}],"pictureURL":""})"})
      ASSERT_TRUE(send(line).ok()) << line;
    ASSERT_EQ(setup.finish(), 0);
  }
  e2e::Session game({"--headless", "--store", store, "--seed", "7003011", "--scene", "Game"});
  const e2e::Send send = e2e::sender(game);
  ASSERT_TRUE(send("wait 4").ok());  // past the start-up
  const e2e::Reply pat = send("print pattern");
  ASSERT_FALSE(pat.lines.empty());
  ASSERT_NE(pat.lines[0].find("targets 5 13 "), std::string::npos) << pat.lines[0];
  bool clockwise = false;
  auto turn = [&](int centre, bool cw) {
    if (cw != clockwise) {
      clockwise = cw;
      ASSERT_TRUE(send(cw ? "tap tutorialArrowR" : "tap tutorialArrowL").ok());
    }
    ASSERT_TRUE(send("tap rotate" + std::to_string(centre)).ok());
    ASSERT_TRUE(send("wait 0.45").ok());
  };
  const std::string oneOff =
      "board relleno circle relleno relleno relleno relleno relleno relleno relleno relleno relleno relleno relleno "
      "circle relleno relleno relleno relleno relleno";
  struct Way {
    int centre;
    bool clockwise;
  };
  const std::vector<std::vector<Way>> ways{{{4, true}, {9, false}, {14, true}}, {{14, true}, {13, false}, {4, true}}};
  for (const auto& way : ways) {
    for (const Way& w : way) {
      ASSERT_TRUE(send("print hint").ok());
      turn(w.centre, w.clockwise);
    }
    const e2e::Reply board = send("print board");
    ASSERT_FALSE(board.lines.empty());
    ASSERT_EQ(board.lines[0], oneOff);
    const e2e::Reply hint = send("print hint");
    ASSERT_FALSE(hint.lines.empty());
    EXPECT_EQ(hint.lines[0], "hint 4 clockwise");
    for (auto w = way.rbegin(); w != way.rend(); ++w) turn(w->centre, !w->clockwise);
  }
  ASSERT_EQ(game.finish(), 0);
}

}  // namespace
