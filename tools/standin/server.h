// The stand-in for the online services: one loopback HTTP server that the game can also run in-process.
//
// Each service adds its routes from its own file (add*Routes below); they share the state here.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

namespace standin {

struct Options {
  int port = 0;                   // 0: a free port, known after start()
  std::string usersFile;          // seeds the cloud node "users" (a JSON object id -> record text); empty: none
  std::string dataDir;            // where the stand-in keeps its own files (accounts.json); empty: nothing is kept
  std::string appId = "hexspin";  // the one app the authorization page serves
  double codeLifeSeconds = 60;    // how long an authorization code can be traded
  std::string playerName = "Traveller";           // the device's local player of the game services
  std::map<std::string, std::string> adFaults{};  // ad unit -> "nofill", "fail" or "slow"
  double slowSeconds = 4;                         // how long a slow ad answer takes
  // The secret only the game shares: every route but the browser's pages wants it in the header
  // kKeyHeader, and the sign-in page wants a ticket made with it (web_text::pageTicket). Empty:
  // every route is open (tests by hand, `hexspin-services --open`).
  std::string key{};
  std::string staticDir{};  // the web build's folder, served beside the routes (static_files.cpp); empty: none
};

inline constexpr const char* kKeyHeader = "X-Hexspin-Key";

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

struct AccessToken {
  std::string accountId;
  Clock::time_point expires;
};

// What the routes share. Every access holds `mutex`: httplib answers on a pool of threads.
struct State {
  std::mutex mutex;
  nlohmann::json users = nlohmann::json::object();        // the cloud node "users": id -> record text
  std::map<std::string, Account> accounts;                // by id
  std::map<std::string, PendingAuthorization> pending;    // by the page's request id
  std::map<std::string, Grant> codes;                     // by code
  std::map<std::string, AccessToken> tokens;              // by token
  std::map<std::string, Clock::time_point> spentTickets;  // sign-in page tickets used, until they expire

  // The account whose bearer token authorises `request`; empty without one, or with an unknown or
  // expired token. The caller holds `mutex`.
  std::string bearerAccount(const httplib::Request& request);
};

class Server {
 public:
  explicit Server(Options options);
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  ~Server();  // stops

  // Loads the seed, binds 127.0.0.1 and serves on a thread of its own. False (with `error()`) when
  // the seed cannot be read or no port can be bound.
  bool start();
  // Stops serving and joins the thread; safe to call twice, or from another thread than start().
  void stop();

  int port() const { return port_; }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  const std::string& error() const { return error_; }
  const Options& options() const { return options_; }

  httplib::Server& http() { return http_; }
  State& state() { return state_; }
  // Writes the accounts to accounts.json in the data directory (nothing without one). The caller
  // holds the state's mutex.
  void saveAccounts();
  // The data directory, made if need be, readable by the player alone (0700); false if it cannot be.
  bool ensureDataDir() const;

 private:
  bool loadUsers();
  bool loadAccounts();

  Options options_;
  httplib::Server http_;
  State state_;
  std::thread thread_;
  int port_ = 0;
  bool staticAdded_ = false;
  std::string error_;
  std::mutex lifecycle_;
};

// "UNIT=FAULT" of --ad-fault as a unit and its fault (nofill, fail or slow); nullopt otherwise.
std::optional<std::pair<std::string, std::string>> parseAdFault(const std::string& item);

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
