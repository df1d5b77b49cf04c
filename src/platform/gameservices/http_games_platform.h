// The game-services platform over HTTP: the local player's sign-in, achievements and the
// leaderboard from the game-services part of hexspin-services (or a real service speaking the
// same), with the platform's own screens over the game.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/fwd.h"
#include "platform/gameservices/games_platform.h"
#include "platform/gameservices/games_screens.h"
#include "platform/log.h"
#include "platform/online/service_link.h"

namespace gameservices {

// The transport sends each call's path (/games/...) to the service's address.
struct HttpGamesSettings {
  std::string leaderboardId;  // the game's leaderboard, the one its screen shows
};

class HttpGamesPlatform final : public GamesPlatform {
 public:
  // Calls go through `http` while it lasts; once it has gone they fail.
  HttpGamesPlatform(engine::World& engine, platform::Log& log, std::weak_ptr<platform::HttpTransport> http,
                    platform::MainLoopPost post, HttpGamesSettings settings);
  ~HttpGamesPlatform() override;

  void DebugLogEnabled(bool on) override;
  void InitializeInstance(const ClientConfiguration& config) override;
  GamesPlatform& Activate() override { return *this; }
  void Authenticate(Done done) override;
  bool IsAuthenticated() const override;
  void ReportProgress(const std::string& achievementId, double progress, Done done) override;
  void IncrementAchievement(const std::string& achievementId, std::int32_t steps, Done done) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, Done done) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI() override;
  platform::Log& log() override;
  bool CloseScreen() override;
  void ShowSignInNotice() override;
  void PlaceBannerAtBottom(bool bottom) override;

  static constexpr const char* kUnavailable = "Game services are unavailable";
  static constexpr const char* kSigningIn = "Signing in to game services\u2026";

  // The open screen, for its Esc key and for scripts.
  GamesScreens& screens();
  // The signed-in player's name ("" before the sign-in).
  std::string playerName() const;
  // Calls sent and not yet answered.
  int inFlight() const;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace gameservices
