// GooglePlayGame: the one game-services object that outlives scene loads; it signs the player in
// when created and offers static operations on achievements and the leaderboard.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/gameservices/games_platform.h"

namespace services {

class GooglePlayGame : public engine::Component {
 public:
  // The registered object, shared by the class; none at first.
  static GooglePlayGame* instance;

  ~GooglePlayGame() override;
  // Registers this object, or removes it at the end of the frame when another is registered;
  // either way it survives loads and initialises the services and signs the player in.
  void onCreate() override;

  static void UnlockAchivment(const std::string& id);
  static void IncrementAchivment(const std::string& id, std::int32_t stopToIncrement);
  static void ShowAchivmentsUI();
  static void AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score);
  // The same posts for a caller that keeps what the services have not taken: `done` hears whether
  // they did (false at once when there is no platform).
  static void AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score, gameservices::Done done);
  static void ReportAchivmentProgress(const std::string& id, double percent, gameservices::Done done);
  // Posts whole milliseconds: time x 1000 in 32-bit float, the fraction dropped.
  static void AddTimeToLeaderboard(const std::string& leaderboardId, float time);
  static void ShowLeaderboardUI();

  // The score a time posts.
  static std::int64_t timeScore(float time);
};

}  // namespace services
