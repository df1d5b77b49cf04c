// One generated pattern: start layout, target layout, target cells and move budget.
#pragma once

#include <vector>

#include "board/chobi.h"

namespace board {

struct Level {
  std::vector<Chobi> currentPattern;     // start layout, the kind of each cell 0..18
  std::vector<Chobi> patternToReach;     // target layout, the kind of each cell 0..18
  Chobi relleno;                         // kept with the record; nothing reads it
  std::vector<int> patternToReachIndex;  // the target cells, all different, in the order drawn
  int maxMoves = 0;                      // move budget
};

}  // namespace board
