// Text lines of the two boards for scripts.
#include "level/board_print.h"

#include "level/game_manager_board.h"

namespace level {

using namespace board;

namespace {
// A tag that is empty or has a blank would break the line's fields; show it as "-".
std::string field(const std::string& tag) {
  if (tag.empty() || tag.find_first_of(" \t\n") != std::string::npos) return "-";
  return tag;
}
}  // namespace

std::string boardLine(const GameManagerBoard& gm) {
  std::string line = "board";
  for (int cell = 0; cell < kCells; ++cell) line += " " + field(gm.tagAt(cell));
  return line;
}

std::string patternLine(const GameManagerBoard& gm) {
  std::string line = "pattern";
  for (int cell = 0; cell < kCells; ++cell)
    line += " " + field(cell < static_cast<int>(gm.patternToReach.size()) ? gm.patternToReach[cell].tag : "");
  line += " targets";
  for (int t : gm.currentPlanetPatternPattern.patternToReachIndex) line += " " + std::to_string(t);
  line += " moves " + std::to_string(gm.cantMoves);
  return line;
}

}  // namespace level
