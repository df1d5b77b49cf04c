// The game services and the ads of a run, and where their settings put them.
#include "app/online_games.h"

#include "services/gpgs_ids.h"

namespace app {

// Carries a run's game-services and ad calls over its one web client. Each layer has its own
// endpoint, which sends through WebTransport, and both are given a poster onto the engine's answer
// queue. The constructor installs the layers for the components before any address is known;
// configure or unavailable then settles both endpoints.
void OnlineGames::WebTransport::send(platform::HttpCall call, std::function<void(net::HttpResult)> done) {
  online::WebRequest request;
  request.method = call.method;
  request.url = std::move(call.url);
  request.headers = std::move(call.headers);
  request.body = std::move(call.body);
  if (!request.body.empty()) request.contentType = "application/json";
  web_.send(std::move(request), std::move(done));
}

namespace {

// Weakly: work waiting in the queue holds this poster, which must not keep the queue alive.
platform::MainLoopPost postTo(const std::shared_ptr<engine::AnswerQueue>& queue) {
  return [weak = std::weak_ptr<engine::AnswerQueue>(queue)](std::function<void()> work) {
    // Once the queue is gone, the work is dropped without running.
    if (auto q = weak.lock()) q->post(std::move(work));
  };
}

}  // namespace

OnlineGames::OnlineGames(engine::Engine& engine, platform::Log& log, online::Web& web)
    : log_(log),
      web_(web),
      gamesEndpoint_(web_, postTo(engine.answers())),
      adsEndpoint_(web_, postTo(engine.answers())) {
  const platform::MainLoopPost post = postTo(engine.answers());
  games_ = std::make_unique<gameservices::HttpGamesPlatform>(
      engine, log, gamesEndpoint_, post, gameservices::HttpGamesSettings{services::GPGSIds::leaderboard_leaderboard});
  ads_ = std::make_unique<ads::HttpAdsNetwork>(engine, log, adsEndpoint_, post, ads::HttpAdsSettings{});
  gameservices::install(games_.get());
  ads::install(ads_.get());
}

OnlineGames::~OnlineGames() {
  // Uninstalled while both layers still exist, since install was given raw pointers that the
  // members' destruction would leave dangling.
  ads::install(nullptr);
  gameservices::install(nullptr);
}

void OnlineGames::configure(const platform::ServicesSettings& settings) {
  // Each service is settled by itself: without a games block, ads can still be configured.
  if (!settings.games) {
    log_.write("hexspin: no game services in the settings; they are off");
    gamesEndpoint_.unavailable("the game services are off");
  } else {
    gamesEndpoint_.configure(*settings.games);
  }
  if (!settings.ads) {
    log_.write("hexspin: no ads in the settings; rewarded videos are off");
    adsEndpoint_.unavailable("rewarded videos are off");
    return;
  }
  // The ids are set before the endpoint gets its address, because waiting calls may go out from
  // then on.
  for (const auto& [placement, id] : settings.adUnits) ads_->renameUnit(placement, id);
  adsEndpoint_.configure(*settings.ads);
}

void OnlineGames::unavailable() {
  gamesEndpoint_.unavailable("online services are off");
  adsEndpoint_.unavailable("online services are off");
}

}  // namespace app
