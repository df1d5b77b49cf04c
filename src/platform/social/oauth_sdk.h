// The social SDK as OAuth 2.0 for native apps: the system browser at the authorization page, an
// authorization code with PKCE brought back to a loopback listener, a bearer token for the graph.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/log.h"
#include "platform/online/services_settings.h"
#include "platform/online/web.h"
#include "platform/social/browser.h"
#include "platform/social/loopback_listener.h"
#include "platform/social/social_sdk.h"

namespace social {

class OAuthSdk final : public Sdk {
 public:
  // It keeps the web client and the browser it speaks through.
  OAuthSdk(std::shared_ptr<engine::AnswerQueue> answers, std::shared_ptr<online::Web> web,
           std::shared_ptr<Browser> browser, platform::Log& log);
  ~OAuthSdk() override;

  // The app's id and the social addresses once they are known (nothing: the service is off), and
  // the services' key, with which the game signs its own sign-in page (none: an open page).
  // Initialisations that wait end now; until init() is called the SDK is not initialised.
  void configure(const std::string& appId, std::optional<platform::SocialAddresses> addresses,
                 const std::string& pageKey = {});

  bool isInitialized() const override { return initialized_; }
  engine::Future<bool> init(std::function<void(bool isGameShown)> onHideUnity) override;
  void activateApp() override;
  engine::Future<LoginResult> logInWithReadPermissions(const std::vector<std::string>& permissions) override;
  bool isLoggedIn() const override { return !token_.empty(); }
  std::string currentUserId() const override { return userId_; }
  engine::Future<GraphResult> api(const std::string& query, HttpMethod method,
                                  const std::map<std::string, std::string>& formData) override;
  void cancelLogin() override;
  std::string accessToken() const override { return token_; }

  // A login waits for the browser's answer (tests, the headless browser).
  bool loginWaiting() const { return login_ != nullptr; }

 private:
  struct Login;
  void arrived(std::uint64_t login, LoopbackListener::Query query);
  void finishLogin(LoginResult result);
  void showGame(bool shown);

  std::shared_ptr<engine::AnswerQueue> answers_;
  std::shared_ptr<online::Web> web_;
  std::shared_ptr<Browser> browser_;
  platform::Log& log_;
  bool configured_ = false;
  bool usable_ = false;       // configured with addresses and an app id
  bool initialized_ = false;  // usable, once init() has been called
  bool activated_ = false;    // the app has reported that it was opened
  std::string appId_;
  platform::SocialAddresses addresses_;
  std::string pageKey_;
  std::vector<engine::Promise<bool>> initsWaiting_;
  std::function<void(bool)> onHideUnity_;
  std::unique_ptr<Login> login_;
  std::uint64_t nextLogin_ = 1;
  std::string token_;
  std::string userId_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // work handed to the loop checks it
};

}  // namespace social
