// The online clients of one run, as the game's components find them: one value made by the run's
// owner of them (online::OnlineServices in the game, a fixture in a test), which installs it.
// The process keeps only a weak handle, so every lookup reads none once the owner has gone, and
// nothing points at a client that has been destroyed, whatever order a run ends in.
#pragma once

#include <memory>

#include "platform/ads/rewarded_ads.h"
#include "platform/cloud/cloud_database.h"
#include "platform/gameservices/games_platform.h"
#include "platform/online/web.h"
#include "platform/social/social_sdk.h"

namespace online {

struct Clients {
  std::shared_ptr<Web> web;
  std::shared_ptr<social::Sdk> social;
  std::shared_ptr<cloud::Database> cloud;
  std::shared_ptr<gameservices::GamesPlatform> games;
  std::shared_ptr<ads::AdsNetwork> ads;
};

// Makes `clients` the run's until it goes or another is installed; the caller keeps it.
void install(const std::shared_ptr<const Clients>& clients);
// The installed clients, or none.
std::shared_ptr<const Clients> installedClients();

}  // namespace online
