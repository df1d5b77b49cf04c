// GooglePlayGame: registration, sign-in at creation, and the static operations.
#include "services/google_play_game.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/gameservices/games_platform.h"
#include "services/games_outbox.h"

namespace services {

GooglePlayGame* GooglePlayGame::instance = nullptr;

namespace {
void ignore(bool) {}
}  // namespace

GooglePlayGame::~GooglePlayGame() {
  // The game ends (or a test's engine goes): nothing may point at a removed object.
  if (instance == this) instance = nullptr;
}

void GooglePlayGame::onCreate() {
  if (instance == nullptr)
    instance = this;
  else if (instance != this)
    engine().remove(object());
  object().keepOnLoad = true;
  const auto p = gameservices::platformInstance();
  if (p == nullptr) return;
  p->InitializeInstance(gameservices::ClientConfigurationBuilder().Build());
  // Once signed in, whatever was won while the services were away is sent.
  platform::KeyValueStore& store = engine().store();
  p->Activate().Authenticate([&store](bool success) {
    if (success) outbox::send(store);
  });
}

void GooglePlayGame::UnlockAchivment(const std::string& id) {
  if (auto p = gameservices::platformInstance()) p->ReportProgress(id, 100.0, ignore);
}

void GooglePlayGame::IncrementAchivment(const std::string& id, std::int32_t stopToIncrement) {
  if (auto p = gameservices::platformInstance()) p->IncrementAchievement(id, stopToIncrement, ignore);
}

void GooglePlayGame::ShowAchivmentsUI() {
  if (auto p = gameservices::platformInstance()) p->ShowAchievementsUI();
}

void GooglePlayGame::AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score) {
  if (auto p = gameservices::platformInstance()) p->ReportScore(score, leaderboardId, ignore);
}

void GooglePlayGame::AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score,
                                           gameservices::Done done) {
  if (auto p = gameservices::platformInstance())
    p->ReportScore(score, leaderboardId, std::move(done));
  else if (done)
    done(false);
}

void GooglePlayGame::ReportAchivmentProgress(const std::string& id, double percent, gameservices::Done done) {
  if (auto p = gameservices::platformInstance())
    p->ReportProgress(id, percent, std::move(done));
  else if (done)
    done(false);
}

std::int64_t GooglePlayGame::timeScore(float time) {
  const float ms = time * 1000.0f;  // in 32-bit float, as posted
  return static_cast<std::int64_t>(ms);
}

void GooglePlayGame::AddTimeToLeaderboard(const std::string& leaderboardId, float time) {
  const auto p = gameservices::platformInstance();
  if (p == nullptr) return;
  p->ReportScore(timeScore(time), leaderboardId, [](bool success) {
    if (success) return;
    // The platform may have gone by the time a late answer comes.
    if (auto now = gameservices::platformInstance()) now->log().write("Error posting to leaderboard_playtime");
  });
}

void GooglePlayGame::ShowLeaderboardUI() {
  if (auto p = gameservices::platformInstance()) p->ShowLeaderboardUI();
}

}  // namespace services
