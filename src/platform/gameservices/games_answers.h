// Reading the game-services answers: every field checked, nothing trusted.
#pragma once

#include <string>
#include <vector>

#include "platform/gameservices/games_screens.h"
#include "platform/result.h"

namespace gameservices {

struct SignedInPlayer {
  std::string id;
  std::string name;
  std::string token;
};

struct Leaderboard {
  std::string name;
  std::vector<LeaderboardRow> rows;  // own marked by the player id of the answer
};

platform::Result<SignedInPlayer> parseSignIn(const std::string& body);
platform::Result<Leaderboard> parseLeaderboard(const std::string& body);
platform::Result<std::vector<AchievementRow>> parseAchievements(const std::string& body);

}  // namespace gameservices
