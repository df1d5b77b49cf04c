// The game's ids on the game-services platform: two achievements and the leaderboard.
#pragma once

namespace services {

class GPGSIds {
 public:
  static constexpr const char* achievement_level_1_reached = "hxs-ach-level-0001";
  static constexpr const char* achievement_level_3_reached = "hxs-ach-level-0003";
  static constexpr const char* leaderboard_leaderboard = "hxs-lb-points-0001";
};

}  // namespace services
