// Installing the online clients and handing them their addresses.
#include "platform/online/online_services.h"

namespace online {

OnlineServices::OnlineServices(std::shared_ptr<engine::AnswerQueue> answers, std::unique_ptr<Web> web,
                               std::unique_ptr<social::Browser> browser, platform::Log& log)
    : web_(std::move(web)),
      browser_(std::move(browser)),
      sdk_(answers, web_, *browser_, log),
      database_(answers, web_, [this] { return sdk_.accessToken(); }) {
  installWeb(&web_);
  social::install(&sdk_);
  cloud::install(&database_);
}

OnlineServices::~OnlineServices() {
  if (cloud::instance() == &database_) cloud::install(nullptr);
  if (social::instance() == &sdk_) social::install(nullptr);
  if (webInstance() == &web_) installWeb(nullptr);
}

void OnlineServices::configure(const platform::ServicesSettings& settings) {
  web_.configure(settings.addresses(), settings.key);
  sdk_.configure(settings.appId, settings.social, settings.key);
  database_.configure(settings.database);
}

void OnlineServices::unavailable() {
  web_.configure({}, {});
  sdk_.configure({}, std::nullopt, {});
  database_.configure(std::nullopt);
}

}  // namespace online
