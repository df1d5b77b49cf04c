// Where the online services are: services.json names each service's address and the app's id.
//
//   {"appId": "hexspin",
//    "social": {"authorize": "https://…/oauth/authorize", "token": "https://…/oauth/token",
//               "graph": "https://…/graph"},
//    "cloud": {"database": "https://…/db"},
//    "games": {"url": "https://…"},
//    "ads": {"url": "https://…", "units": {"hexspin-rewarded-level": "…", "hexspin-rewarded-lives": "…"}},
//    "timeoutSeconds": 20,
//    "keyFile": "/…/service.key"}
//
// A service whose block is missing is off. There is no client secret: a desktop app cannot keep one.
// The whole file is read here, once; a bad address anywhere is one error naming its field.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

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
  // The key the services want from the game alone (the stand-in's), read from "keyFile", a file
  // only the player may read; empty: none. It goes in a header to the services' own addresses and
  // signs the sign-in page's address; it never goes into an address itself.
  std::string key;

  // The stand-in's addresses under one base address (http://127.0.0.1:PORT), with its key.
  static ServicesSettings standIn(const std::string& baseUrl, const std::string& key = "",
                                  const std::string& appId = "hexspin");
  // The addresses of every service that is on (the key goes to these alone).
  std::vector<std::string> addresses() const;
};

// The settings file: `option` when given, else services.json in $XDG_CONFIG_HOME/hexspin/, else in
// ~/.config/hexspin/.
std::string servicesFile(const std::string& option);

// Reads and checks the file. An error is one line that names the file.
Result<ServicesSettings> readServicesSettings(const std::string& file);

}  // namespace platform
