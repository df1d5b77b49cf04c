// Where the online services are: services.json names each service's address and the app's id.
//
//   {"appId": "hexspin",
//    "social": {"authorize": "https://…/oauth/authorize", "token": "https://…/oauth/token",
//               "graph": "https://…/graph"},
//    "cloud": {"database": "https://…/db"},
//    "games": {"url": "https://…"},
//    "ads": {"url": "https://…", "units": {"hexspin-rewarded-level": "…", "hexspin-rewarded-lives": "…"}},
//    "timeoutSeconds": 20}
//
// A service whose block is missing is off. There is no client secret: a desktop app cannot keep one.
// The whole file is read here, once; a bad address anywhere is one error naming its field.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/result.h"

namespace platform {

struct SocialAddresses {
  std::string authorize;  // the authorization page the browser opens
  std::string token;      // the code-for-token exchange
  std::string graph;      // the profile queries: {graph}/me?..., {graph}/me/picture?...
};

struct ServicesSettings {
  // The longest a request may take, with its redirects; the file may only shorten it.
  static constexpr double kDefaultTimeoutSeconds = 20;

  std::string appId;
  std::optional<SocialAddresses> social;
  std::optional<std::string> database;         // the cloud database's REST root: {database}/users/{id}.json
  std::optional<std::string> games;            // the game services' root: {games}/games/...
  std::optional<std::string> ads;              // the ad server's root: {ads}/ads/rewarded/UNIT
  std::map<std::string, std::string> adUnits;  // the game's placement -> the network's unit id
  double timeoutSeconds = kDefaultTimeoutSeconds;

  // The stand-in's addresses under one base address (http://127.0.0.1:PORT).
  static ServicesSettings standIn(const std::string& baseUrl, const std::string& appId = "hexspin");
};

// The settings file: `option` when given, else services.json in $XDG_CONFIG_HOME/hexspin/, else in
// ~/.config/hexspin/.
std::string servicesFile(const std::string& option);

// Reads and checks the file. An error is one line that names the file.
Result<ServicesSettings> readServicesSettings(const std::string& file);

}  // namespace platform
