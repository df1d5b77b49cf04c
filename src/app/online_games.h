// The game services and the rewarded video of one run: their HTTP layers over the run's web client,
// installed for the components, and told where their services are once that is known.
//
// services.json, beside the other services' blocks:
//   "games": {"url": "https://…"}                       the game-services routes live under /games/
//   "ads": {"url": "https://…", "units": {"hexspin-rewarded-level": "…", "hexspin-rewarded-lives": "…"}}
// "units" maps the game's two placements to the network's ad unit ids (each its own by default).
// A block that is missing turns that service off.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/http_ads.h"
#include "platform/engine/engine.h"
#include "platform/gameservices/http_games_platform.h"
#include "platform/log.h"
#include "platform/online/service_endpoint.h"
#include "platform/online/services_settings.h"
#include "platform/online/web.h"

namespace app {

class OnlineGames {
 public:
  // Installs both layers; their calls wait until configure() or unavailable().
  OnlineGames(engine::Engine& engine, platform::Log& log, online::Web& web);
  ~OnlineGames();  // uninstalls
  OnlineGames(const OnlineGames&) = delete;
  OnlineGames& operator=(const OnlineGames&) = delete;

  // Where the settings (or the stand-in) put them; a missing address turns that service off.
  void configure(const platform::ServicesSettings& settings);
  void unavailable();

 private:
  // The run's web client as the layers' transport.
  class WebTransport final : public platform::HttpTransport {
   public:
    explicit WebTransport(online::Web& web) : web_(web) {}
    void send(platform::HttpCall call, std::function<void(net::HttpResult)> done) override;

   private:
    online::Web& web_;
  };

  platform::Log& log_;
  WebTransport web_;
  platform::ServiceEndpoint gamesEndpoint_;
  platform::ServiceEndpoint adsEndpoint_;
  std::unique_ptr<gameservices::HttpGamesPlatform> games_;
  std::unique_ptr<ads::HttpAdsNetwork> ads_;
};

}  // namespace app
