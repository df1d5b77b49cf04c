// The game services and the ads of a run, and where their settings put them.
#include "app/online_games.h"

#include "services/gpgs_ids.h"

namespace app {

namespace {

// The "url" of a block of the settings, or "" when the block or its address is missing.
std::string blockUrl(const nlohmann::json& raw, const char* block) {
  const auto b = raw.find(block);
  // A missing block, a block that is not an object and an address that is not text all end as "",
  // so bad settings turn a service off instead of throwing.
  if (b == raw.end() || !b->is_object()) return {};
  const auto url = b->find("url");
  if (url == b->end() || !url->is_string()) return {};
  const std::string s = url->get<std::string>();
  return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0 ? s : std::string();
}

}  // namespace

void OnlineGames::WebTransport::send(platform::HttpCall call, std::function<void(platform::HttpReply)> done) {
  online::WebRequest request;
  request.method = call.method;
  request.url = std::move(call.url);
  request.headers = std::move(call.headers);
  request.body = std::move(call.body);
  // Tested on request.body, since call.body has already been moved from. A call without a body
  // goes out with no content type set here.
  if (!request.body.empty()) request.contentType = "application/json";
  web_.send(std::move(request), [done = std::move(done)](online::WebAnswer answer) {
    done(platform::HttpReply{answer.status, std::move(answer.body), std::move(answer.error)});
  });
}

OnlineGames::OnlineGames(engine::Engine& engine, platform::Log& log, online::Web& web)
    : log_(log), web_(web), gamesEndpoint_(web_), adsEndpoint_(web_) {
  auto queue = engine.answers();
  // Weakly: work waiting in the queue holds this poster, which must not keep the queue alive.
  platform::MainLoopPost post = [weak = std::weak_ptr<engine::AnswerQueue>(queue)](std::function<void()> work) {
    // Once the queue is gone, lock() gives null and the work is dropped without a word.
    if (auto q = weak.lock()) q->post(std::move(work));
  };
  // Both endpoints are declared before games_ and ads_, so they are built before the layers that
  // use them and destroyed after them.
  games_ = std::make_unique<gameservices::HttpGamesPlatform>(
      engine, log, gamesEndpoint_, post,
      gameservices::HttpGamesSettings{"", services::GPGSIds::leaderboard_leaderboard});
  ads_ = std::make_unique<ads::HttpAdsNetwork>(engine, log, adsEndpoint_, post, ads::HttpAdsSettings{});
  // install gets bare pointers; games_ and ads_ stay the owners, which is why the destructor has
  // to withdraw them.
  gameservices::install(games_.get());
  ads::install(ads_.get());
}

OnlineGames::~OnlineGames() {
  // A destructor's body runs before its members are destroyed, so both pointers are withdrawn
  // while the layers still exist.
  ads::install(nullptr);
  gameservices::install(nullptr);
}

void OnlineGames::configure(const nlohmann::json& raw) {
  std::string games = blockUrl(raw, "games"), adsUrl = blockUrl(raw, "ads");
  // A "standIn" text replaces both addresses, whatever the blocks say. An empty one leaves both
  // empty and so turns both services off below.
  if (const auto standIn = raw.find("standIn"); standIn != raw.end() && standIn->is_string())
    games = adsUrl = standIn->get<std::string>();
  if (games.empty()) {
    log_.write("hexspin: no game services in the settings; they are off");
    gamesEndpoint_.unavailable("the game services are off");
  } else {
    gamesEndpoint_.configure(games);
  }
  if (adsUrl.empty()) {
    log_.write("hexspin: no ads in the settings; rewarded videos are off");
    adsEndpoint_.unavailable("rewarded videos are off");
    return;
  }
  // The units are renamed before the endpoint is configured: ad calls wait until then, so even the
  // first one goes out with the renamed ids. Entries whose id is not text are skipped.
  if (const auto a = raw.find("ads"); a != raw.end() && a->is_object())
    if (const auto units = a->find("units"); units != a->end() && units->is_object())
      for (const auto& [placement, id] : units->items())
        if (id.is_string()) ads_->renameUnit(placement, id.get<std::string>());
  adsEndpoint_.configure(adsUrl);
}

void OnlineGames::unavailable() {
  gamesEndpoint_.unavailable("online services are off");
  adsEndpoint_.unavailable("online services are off");
}

}  // namespace app
