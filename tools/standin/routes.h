// What the stand-in's routes share: the HTTP server they answer on, the accounts, codes, tokens
// and the cloud node, and the routes of each service, one file each.
#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "standin/server.h"

namespace standin {

using Clock = std::chrono::steady_clock;

// A signed-in account of the social network.
struct Account {
  std::string id;
  std::string firstName;
  std::string lastName;
  std::string email;    // empty: the player did not share one
  std::string picture;  // the random name of the account's picture this run, known only from the graph
};

// An authorization page waiting for the player's answer.
struct PendingAuthorization {
  std::string redirectUri;
  std::string state;
  std::string challenge;
  Clock::time_point expires;
};

// An authorization code, good for one exchange.
struct Grant {
  std::string accountId;
  std::string redirectUri;
  std::string challenge;
  Clock::time_point expires;
};

// Which service gave a bearer token: each takes its own alone.
enum class TokenOf { Social, Games };

struct AccessToken {
  std::string accountId;
  TokenOf service = TokenOf::Social;
  Clock::time_point expires;
};

// What the routes share. Every access holds `mutex`: httplib answers on a pool of threads.
struct State {
  std::mutex mutex;
  nlohmann::json users = nlohmann::json::object();        // the cloud node "users": id -> record text
  std::map<std::string, Account> accounts;                // by id
  std::map<std::string, PendingAuthorization> pending;    // by the page's request id
  std::map<std::string, Grant> codes;                     // by code
  std::map<std::string, AccessToken> tokens;              // by token, of every service
  std::map<std::string, Clock::time_point> spentTickets;  // sign-in page tickets used, until they expire

  // A new bearer token of `service` for `accountId`, good for `life`. The caller holds `mutex`.
  std::string giveToken(const std::string& accountId, TokenOf service, Clock::duration life);
  // The account whose bearer token of `service` authorises `request`; empty without one, or with
  // an unknown, expired or other service's token. The caller holds `mutex`.
  std::string bearerAccount(const httplib::Request& request, TokenOf service);
};

// The routes of each service, one file each.
void addSocialRoutes(Server& server);  // OAuth authorization and token, graph queries, pictures
void addCloudRoutes(Server& server);   // the "users" node over REST
void addGamesRoutes(Server& server);   // game services: local player, achievements, leaderboard
void addAdsRoutes(Server& server);     // rewarded house ads, with faults by unit
// The files of options().staticDir with the headers a page of the game needs. False (with why) when
// the folder cannot be served.
bool addStaticFiles(Server& server, std::string& error);
// What the browser asks for the page itself, without the game's key: the web build's files (GET or
// HEAD of a file in the folder) and the key the page's game needs (/services-key, asked by the
// page's own origin alone).
bool isPageRequest(const Options& options, const httplib::Request& req);

}  // namespace standin
