// For tests only: what a test may see and change of GameManager beyond its scene-facing fields.
#pragma once

#include <utility>
#include <vector>

#include "board/level.h"
#include "level/game_manager.h"

namespace level {

class GameManagerTestSeam {
 public:
  // How many times the won level was stored, and the end panel opened: once each per level.
  static int storeCount(const GameManager& gm) { return gm.storeCount_; }
  static int endCount(const GameManager& gm) { return gm.endCount_; }
  // Plays these patterns instead of the generated ones, from the one in play on.
  static void usePatterns(GameManager& gm, std::vector<board::Level> patterns) { gm.usePatterns(std::move(patterns)); }
};

}  // namespace level
