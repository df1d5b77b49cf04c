// Storing a won level in the player record, as a pure function: stars, best score, total points,
// the next level or the planet finished, and the life given back.
#pragma once

#include <cstdint>

#include "platform/result.h"
#include "profile/user.h"

namespace level {

// What the game scene knows about the level it has just won.
struct WonLevel {
  std::int32_t planet = 0;          // "currentPlanetPattern"
  std::int32_t level = 0;           // "currentLevel"
  std::int32_t leftMovesCount = 0;  // moves left over in the solved patterns, summed
  std::int32_t totMoves = 0;        // move budgets of the patterns set up, summed
  std::int32_t point = 0;           // points earned in this level
};

// The record after the win, and what changed in it.
struct WinRecord {
  profile::User user;
  std::int32_t cantStar = 0;    // stars now stored for the level
  std::int32_t score = 0;       // the level's best score after the win
  std::int32_t points = 0;      // the player's total points after the win (for finalPointText)
  bool unlockedNext = false;    // a LevelDTO for the next level was appended
  bool finishedPlanet = false;  // the level was the planet's last (index 9)
};

// The last level of a planet.
inline constexpr std::int32_t kLastLevel = 9;

// The record `user` with the win applied, or an Error naming the planet or level index that lies
// outside the record's lists (nothing is changed then: `user` is only read).
platform::Result<WinRecord> recordWin(const profile::User& user, const WonLevel& won);

}  // namespace level
