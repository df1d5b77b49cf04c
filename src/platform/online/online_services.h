// The online layer of one run, and its one owner: the web client, the browser, the social SDK, the
// cloud client, the game services and the rewarded-video network, installed for the game's
// components (online::Clients) and told where the services are once that is known.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/http_ads.h"
#include "platform/cloud/cloud_database.h"
#include "platform/engine/fwd.h"
#include "platform/gameservices/http_games_platform.h"
#include "platform/log.h"
#include "platform/online/clients.h"
#include "platform/online/keyed_web.h"
#include "platform/online/service_endpoint.h"
#include "platform/online/services_settings.h"
#include "platform/online/web.h"
#include "platform/social/browser.h"
#include "platform/social/oauth_sdk.h"

namespace online {

class OnlineServices {
 public:
  // Makes the clients and installs them; until configure() or unavailable() they wait: an SDK
  // initialisation, a sign-in to the game services or an ad's load started now goes on when the
  // addresses are known. `leaderboardId` is the game's leaderboard, the one its screen shows.
  OnlineServices(engine::World& engine, std::unique_ptr<Web> web, std::unique_ptr<social::Browser> browser,
                 platform::Log& log, std::string leaderboardId);
  // The lookups read none from now on; a client a component still holds keeps what it needs, and
  // the services' calls fail once their transport has gone.
  ~OnlineServices() = default;
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  // Where the settings (or the stand-in) put them; a missing address turns that service off.
  void configure(const platform::ServicesSettings& settings);
  // No usable settings: every client is off.
  void unavailable();

  social::OAuthSdk& sdk() { return *sdk_; }
  social::Browser& browser() { return *browser_; }
  // The run's web client: requests to the services carry their key once it is known.
  Web& web() { return *web_; }
  gameservices::HttpGamesPlatform& games() { return *games_; }
  ads::HttpAdsNetwork& network() { return *ads_; }

 private:
  platform::Log& log_;
  std::shared_ptr<KeyedWeb> web_;
  std::shared_ptr<social::Browser> browser_;
  std::shared_ptr<social::OAuthSdk> sdk_;
  std::shared_ptr<cloud::RestDatabase> database_;
  std::shared_ptr<platform::ServiceEndpoint> gamesEndpoint_;
  std::shared_ptr<platform::ServiceEndpoint> adsEndpoint_;
  std::shared_ptr<gameservices::HttpGamesPlatform> games_;
  std::shared_ptr<ads::HttpAdsNetwork> ads_;
  std::shared_ptr<const Clients> clients_;  // the same clients, as the components see them
};

}  // namespace online
