// The phone platform's game services as the game sees them: configuration, sign-in of the local
// player, achievements, leaderboards and the platform's own screens for them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/log.h"

namespace gameservices {

struct ClientConfiguration {
  bool requestServerAuthCode = false;
  bool forceRefresh = false;
};

class ClientConfigurationBuilder {
 public:
  ClientConfigurationBuilder& RequestServerAuthCode(bool forceRefresh) {
    config_.requestServerAuthCode = true;
    config_.forceRefresh = forceRefresh;
    return *this;
  }
  ClientConfiguration Build() const { return config_; }

 private:
  ClientConfiguration config_;
};

// Results arrive later, on the main loop.
using Done = std::function<void(bool success)>;

class GamesPlatform {
 public:
  virtual ~GamesPlatform() = default;

  // The platform writes lines of its own about what it does.
  virtual void DebugLogEnabled(bool on) = 0;
  // The first call takes effect; every later one is ignored, with a log line saying so.
  virtual void InitializeInstance(const ClientConfiguration& config) = 0;
  // Makes this the game's social platform and returns it.
  virtual GamesPlatform& Activate() = 0;
  // Signs the local player in and calls back later.
  virtual void Authenticate(Done done) = 0;
  virtual bool IsAuthenticated() const = 0;
  // Progress 100 unlocks the achievement.
  virtual void ReportProgress(const std::string& achievementId, double progress, Done done) = 0;
  virtual void IncrementAchievement(const std::string& achievementId, std::int32_t steps, Done done) = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, Done done) = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI() = 0;

  // The player asked for a screen that needs the sign-in and is not signed in: the platform says
  // where the sign-in stands, in its banner, so the tap is answered.
  virtual void ShowSignInNotice() {}

  // Which edge of the screen the platform's banner drops from: the top unless a screen keeps its
  // title there (the menu), where it rises from the bottom instead.
  virtual void PlaceBannerAtBottom(bool /*bottom*/) {}

  // The back key (Esc): closes the platform's open screen; false when none was open.
  virtual bool CloseScreen() { return false; }

  // The process's log, where the platform and its callers write.
  virtual platform::Log& log() = 0;
};

// The run's game-services platform, one per app as on a phone (online::Clients), or none.
std::shared_ptr<GamesPlatform> platformInstance();

}  // namespace gameservices
