// The online layer of one run: the web client, the browser, the social SDK and the cloud client,
// installed for the game's components and told where the services are once that is known.
#pragma once

#include <memory>
#include <string>

#include "platform/cloud/cloud_database.h"
#include "platform/log.h"
#include "platform/online/keyed_web.h"
#include "platform/online/services_settings.h"
#include "platform/online/web.h"
#include "platform/social/browser.h"
#include "platform/social/oauth_sdk.h"

namespace online {

class OnlineServices {
 public:
  // Installs the clients (social::instance(), cloud::instance(), webInstance()); until configure()
  // or unavailable() they wait: an SDK initialisation started now ends when the addresses are known.
  OnlineServices(std::shared_ptr<engine::AnswerQueue> answers, std::unique_ptr<Web> web,
                 std::unique_ptr<social::Browser> browser, platform::Log& log);
  ~OnlineServices();  // uninstalls
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  void configure(const platform::ServicesSettings& settings);
  // No usable settings: every client is off.
  void unavailable();

  social::OAuthSdk& sdk() { return sdk_; }
  social::Browser& browser() { return *browser_; }
  // The run's web client: requests to the services carry their key once it is known.
  Web& web() { return web_; }

 private:
  KeyedWeb web_;
  std::unique_ptr<social::Browser> browser_;
  social::OAuthSdk sdk_;
  cloud::RestDatabase database_;
};

}  // namespace online
