// Settings first; without any, the stand-in in-process, its data next to the store.
#include "app/online_setup.h"

#include <filesystem>

#include "app/online_games.h"
#include "app/script_browser.h"
#include "app/system_browser.h"
#include "platform/engine/workers.h"
#include "platform/online/net_web.h"
#include "platform/online/services_settings.h"
#include "platform/web_text/web_text.h"
#include "standin/server.h"

namespace app {

OnlineSetup::OnlineSetup(const Options& options, engine::Engine& engine, platform::Log& log, bool scripted)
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
      engine.answers(), std::make_unique<online::NetWeb>(engine, &decoder_, limits), std::move(browser), log);
  games_ = std::make_unique<OnlineGames>(engine, log, services_->web());
  if (!settings) {
    standInDir_ = (std::filesystem::path(storeFile(options.store)).parent_path() / "services").string();
    if (standInDir_ == "services") standInDir_ = "./services";
    return;
  }
  if (!settings->ok()) {
    log_.write("hexspin: " + settings->error() + "; going on without online services");
    services_->unavailable();
    games_->unavailable();
    return;
  }
  services_->configure(settings->value());
  games_->configure(settings->value());
}

OnlineSetup::~OnlineSetup() {
  games_.reset();     // they speak through services_' web client
  services_.reset();  // the clients go before the server they talk to
  if (standIn_) standIn_->stop();
}

std::optional<standin::Options> OnlineSetup::standInOptions() {
  if (standInDir_.empty() || standIn_ || starting_) return std::nullopt;
  standin::Options options;
  options.dataDir = standInDir_;
  // The key is the game's and the stand-in's alone: it lives in this process's memory, goes in a
  // header to the stand-in and signs the sign-in page's address, and is never written anywhere.
  const auto key = web_text::randomBase64url(32);
  if (!key) {
    log_.write("hexspin: no random bytes for the stand-in's key; going on without online services");
    services_->unavailable();
    games_->unavailable();
    return std::nullopt;
  }
  options.key = *key;
  return options;
}

void OnlineSetup::afterFirstFrame() {
  const auto options = standInOptions();
  if (!options) return;
  auto server = std::make_unique<standin::Server>(*options);
  const bool started = server->start();
  useStandIn(std::move(server), started, options->key);
}

void OnlineSetup::afterFirstFrameInBackground() {
  const auto options = standInOptions();
  if (!options) return;
  starting_ = true;
  // The job holds only its own things: a run that ends first leaves the server to the queue,
  // whose going stops it.
  engine::workers().post([options = *options, answers = answers_, alive = std::weak_ptr<bool>(alive_), this] {
    auto server = std::make_shared<std::unique_ptr<standin::Server>>(std::make_unique<standin::Server>(options));
    const bool started = (*server)->start();
    answers->post([server, started, alive, key = options.key, this] {
      if (alive.lock()) useStandIn(std::move(*server), started, key);
    });
  });
}

void OnlineSetup::useStandIn(std::unique_ptr<standin::Server> server, bool started, const std::string& key) {
  starting_ = false;
  if (!started) {
    log_.write("hexspin: the stand-in services could not start (" + server->error() +
               "); going on without online services");
    services_->unavailable();
    games_->unavailable();
    return;
  }
  standIn_ = std::move(server);
  const auto standIn = platform::ServicesSettings::standIn(standIn_->baseUrl(), key);
  services_->configure(standIn);
  games_->configure(standIn);
}

}  // namespace app
