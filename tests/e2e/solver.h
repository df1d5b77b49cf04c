// A breadth-first solver for the playing board, and a player that wins a level through a live
// --script - session with it: "print pattern" and "print board", then the fewest ring turns.
// The ring table stays in solver.cpp, so the tests that play a level do not rebuild with it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/cells.h"
#include "hexspin_process.h"

namespace e2e {

using Layout = std::array<std::string, board::kCells>;

// "pattern T0 … T18 targets A B … moves N"
struct Pattern {
  Layout target;
  std::vector<int> cells;
  int moves = -1;
};

std::optional<Pattern> parsePattern(const std::string& line);

// "board T0 … T18"
std::optional<Layout> parseBoard(const std::string& line);

struct Turn {
  int centre;
  bool clockwise;
};

// The fewest ring turns that bring the target kinds onto the target cells (breadth first).
std::optional<std::vector<Turn>> solve(const Layout& start, const Pattern& p);

// What the game answers to one script line: the printed lines, then "ok" or "fail: ...".
struct Reply {
  std::vector<std::string> lines;
  std::string status;
  bool ok() const { return status == "ok"; }
};
using Send = std::function<Reply(const std::string&)>;

// Sends through a live session; a game that stopped answering fails the line.
Send sender(Session& game);

// A level played to its last point, with the sums the game rates it by.
struct LevelPlayed {
  int leftMovesCount = 0;  // the moves left as each point arrives, summed over the patterns
  int totMoves = 0;        // the budgets the patterns showed when the solver began them
  int points = 0;          // the level's points: one a pattern plus the moves left counted so far
  std::string error;       // empty when every pattern was solved within its budget
};

// Plays `patterns` patterns of the game scene: each one read from the game, solved, turned ring
// by ring, and its point left to land before the next. `clockwise` is the direction the board
// turns now, or nullopt when unknown (the first turn then taps its arrow).
LevelPlayed playLevel(const Send& send, std::optional<bool> clockwise, int patterns = 5);

}  // namespace e2e
