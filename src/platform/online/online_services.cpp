// Making the online clients of a run, installing them and handing them their addresses.
#include "platform/online/online_services.h"

#include "platform/engine/answers.h"
#include "platform/engine/world.h"

namespace online {

namespace {

// The run's web client as the game services' and the ads' transport.
class WebTransport final : public platform::HttpTransport {
 public:
  explicit WebTransport(std::shared_ptr<Web> web) : web_(std::move(web)) {}
  void send(platform::HttpCall call, std::function<void(net::HttpResult)> done) override {
    WebRequest request;
    request.method = call.method;
    request.url = std::move(call.url);
    request.headers = std::move(call.headers);
    request.body = std::move(call.body);
    // A call with an empty body, such as a plain GET, goes out with no content type.
    if (!request.body.empty()) request.contentType = "application/json";
    web_->send(std::move(request), std::move(done));
  }

 private:
  std::shared_ptr<Web> web_;
};

// Weakly: work waiting in the queue holds this poster, which must not keep the queue alive.
platform::MainLoopPost postTo(const std::shared_ptr<engine::AnswerQueue>& queue) {
  return [weak = std::weak_ptr<engine::AnswerQueue>(queue)](std::function<void()> work) {
    // The queue is locked at the moment of posting. Once it is gone the work is dropped without
    // running, so a callback wrapped in that work never gets its answer.
    if (auto q = weak.lock()) q->post(std::move(work));
  };
}

}  // namespace

// Members are initialised in the order the header declares them, and that order matters here: web_
// comes before the SDK, the database and both transports that share it, sdk_ before the token
// lookup, each endpoint before the client that uses it, and clients_ last because it copies the
// finished pointers.
OnlineServices::OnlineServices(engine::World& engine, std::unique_ptr<Web> web,
                               std::unique_ptr<social::Browser> browser, platform::Log& log, std::string leaderboardId)
    : log_(log),
      web_(std::make_shared<KeyedWeb>(std::move(web))),
      browser_(std::move(browser)),
      sdk_(std::make_shared<social::OAuthSdk>(engine.answers(), web_, browser_, log)),
      database_(std::make_shared<cloud::RestDatabase>(engine.answers(), web_,
                                                      [sdk = std::weak_ptr<social::OAuthSdk>(sdk_)] {
                                                        // The token is looked up each time this function is
                                                        // called, so one obtained after start-up is picked
                                                        // up. The weak pointer keeps the database from
                                                        // holding the SDK alive; with the SDK gone the token
                                                        // is empty.
                                                        const auto s = sdk.lock();
                                                        return s ? s->accessToken() : std::string();
                                                      })),
      gamesEndpoint_(
          std::make_shared<platform::ServiceEndpoint>(std::make_shared<WebTransport>(web_), postTo(engine.answers()))),
      adsEndpoint_(
          std::make_shared<platform::ServiceEndpoint>(std::make_shared<WebTransport>(web_), postTo(engine.answers()))),
      games_(
          std::make_shared<gameservices::HttpGamesPlatform>(engine, log, gamesEndpoint_, postTo(engine.answers()),
                                                            gameservices::HttpGamesSettings{std::move(leaderboardId)})),
      ads_(std::make_shared<ads::HttpAdsNetwork>(engine, log, adsEndpoint_, postTo(engine.answers()),
                                                 ads::HttpAdsSettings{})),
      clients_(std::make_shared<const Clients>(Clients{web_, sdk_, database_, games_, ads_})) {
  install(clients_);
}

// web_ is told the addresses and the key first, because configuring an endpoint sends its held
// calls through web_ at once. Opening an endpoint earlier would let those calls out before web_
// knew which key to use.
void OnlineServices::configure(const platform::ServicesSettings& settings) {
  web_->configure(settings.addresses(), settings.key);
  sdk_->configure(settings.appId, settings.social, settings.key);
  database_->configure(settings.database);
  if (!settings.games) {
    log_.write("hexspin: no game services in the settings; they are off");
    // Calls held since start-up are answered with this reason too, so a waiting sign-in fails
    // instead of hanging.
    gamesEndpoint_->unavailable("the game services are off");
  } else {
    gamesEndpoint_->configure(*settings.games);
  }
  if (!settings.ads) {
    log_.write("hexspin: no ads in the settings; rewarded videos are off");
    adsEndpoint_->unavailable("rewarded videos are off");
    return;
  }
  // The unit ids are in place before the endpoint opens and lets calls through.
  for (const auto& [placement, id] : settings.adUnits) ads_->renameUnit(placement, id);
  adsEndpoint_->configure(*settings.ads);
}

// The web client gets no addresses and no key, and both endpoints answer their held calls and
// every later one with a failure.
void OnlineServices::unavailable() {
  web_->configure({}, {});
  sdk_->configure({}, std::nullopt, {});
  database_->configure(std::nullopt);
  gamesEndpoint_->unavailable("online services are off");
  adsEndpoint_->unavailable("online services are off");
}

}  // namespace online
