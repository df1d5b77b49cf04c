// Settings first; without any, the local services (local_services.h), their data next to the store.
#include "app/online_setup.h"

#include <filesystem>

#include "app/script_browser.h"
#include "app/system_browser.h"
#include "platform/engine/answers.h"
#include "platform/engine/workers.h"
#include "platform/engine/world.h"
#include "platform/online/net_web.h"
#include "platform/online/services_settings.h"
#include "platform/web_text/web_text.h"
#include "services/gpgs_ids.h"

namespace app {

OnlineSetup::OnlineSetup(const Options& options, engine::World& engine, platform::Log& log, bool scripted)
    : log_(log), answers_(engine.answers()) {
  std::unique_ptr<social::Browser> browser;
  if (scripted) {
    auto b = std::make_unique<ScriptBrowser>();
    scriptBrowser_ = b.get();
    browser = std::move(b);
  } else {
    browser = std::make_unique<SystemBrowser>();
  }
  const std::string file = platform::servicesFile(options.services);
  std::error_code ec;
  const bool given = !options.services.empty() || std::filesystem::exists(file, ec);
  net::HttpSettings limits;
  std::optional<platform::Result<platform::ServicesSettings>> settings;
  if (given) {
    settings.emplace(platform::readServicesSettings(file));
    if (settings->ok()) limits.totalTimeout = settings->value().timeoutSeconds;
  }
  services_ = std::make_unique<online::OnlineServices>(
      engine, std::make_unique<online::NetWeb>(engine, std::make_shared<platform::SdlImageDecoder>(), limits),
      std::move(browser), log, services::GPGSIds::leaderboard_leaderboard);
  if (!settings) {
    standInDir_ = (std::filesystem::path(storeFile(options.store)).parent_path() / "services").string();
    if (standInDir_ == "services") standInDir_ = "./services";
    return;
  }
  if (!settings->ok()) {
    log_.write("hexspin: " + settings->error() + "; going on without online services");
    services_->unavailable();
    return;
  }
  services_->configure(settings->value());
}

OnlineSetup::~OnlineSetup() {
  services_.reset();  // the clients go before the server they talk to
  if (standIn_) standIn_->stop();
}

std::optional<std::string> OnlineSetup::standInKey() {
  if (standInDir_.empty() || standIn_ || starting_) return std::nullopt;
  // The key is the game's and the services' alone: it lives in this process's memory, goes in a
  // header to the stand-in and signs the sign-in page's address, and is never written anywhere.
  auto key = web_text::randomBase64url(32);
  if (!key) {
    log_.write("hexspin: no random bytes for the stand-in's key; going on without online services");
    services_->unavailable();
    return std::nullopt;
  }
  return key;
}

void OnlineSetup::afterFirstFrame() {
  const auto key = standInKey();
  if (!key) return;
  auto local = std::make_unique<LocalServices>();
  const bool started = local->start(standInDir_, *key);
  useStandIn(std::move(local), started);
}

void OnlineSetup::afterFirstFrameInBackground() {
  const auto key = standInKey();
  if (!key) return;
  starting_ = true;
  // The job holds only its own things: a run that ends first leaves the services to the queue,
  // whose going stops them.
  engine::workers().post(
      [dir = standInDir_, key = *key, answers = answers_, alive = std::weak_ptr<bool>(alive_), this] {
        auto local = std::make_shared<std::unique_ptr<LocalServices>>(std::make_unique<LocalServices>());
        const bool started = (*local)->start(dir, key);
        answers->post([local, started, alive, this] {
          if (alive.lock()) useStandIn(std::move(*local), started);
        });
      });
}

void OnlineSetup::useStandIn(std::unique_ptr<LocalServices> local, bool started) {
  starting_ = false;
  if (!started) {
    log_.write("hexspin: the stand-in services could not start (" + local->error() +
               "); going on without online services");
    services_->unavailable();
    return;
  }
  standIn_ = std::move(local);
  const auto standIn = platform::ServicesSettings::standIn(standIn_->baseUrl(), standIn_->key());
  services_->configure(standIn);
}

}  // namespace app
