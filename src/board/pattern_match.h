// The pattern test: every target cell holds a piece of the kind the target layout wants there.
#pragma once

#include <string>
#include <vector>

#include "board/cells.h"
#include "board/chobi.h"

namespace board {

// tagAt(cell) gives the tag of the piece standing in a cell of the playing board. Only target
// cells are compared, and only by tag; a target cell outside the board never matches.
template <typename TagAt>
bool patternSolved(const TagAt& tagAt, const std::vector<Chobi>& patternToReach, const std::vector<int>& targets) {
  for (int t : targets) {
    if (!isCell(t) || t >= static_cast<int>(patternToReach.size())) return false;
    if (std::string(tagAt(t)) != patternToReach[t].tag) return false;
  }
  return true;
}

}  // namespace board
