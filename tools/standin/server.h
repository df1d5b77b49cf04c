// The stand-in for the online services: one loopback HTTP server that the game can also run in-process.
//
// Each service adds its routes from its own file (routes.h), over the state they share. This is the
// interface of those who run it: no HTTP library shows through.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace httplib {
class Server;
}  // namespace httplib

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

struct State;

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

  // For the routes (routes.h).
  httplib::Server& http() { return *http_; }
  State& state() { return *state_; }
  // Writes the accounts to accounts.json in the data directory (nothing without one). The caller
  // holds the state's mutex.
  void saveAccounts();
  // The data directory, made if need be, readable by the player alone (0700); false if it cannot be.
  bool ensureDataDir() const;

 private:
  bool loadUsers();
  bool loadAccounts();

  Options options_;
  std::unique_ptr<httplib::Server> http_;
  std::unique_ptr<State> state_;
  std::thread thread_;
  int port_ = 0;
  bool staticAdded_ = false;
  std::string error_;
  std::mutex lifecycle_;
};

// "UNIT=FAULT" of --ad-fault as a unit and its fault (nofill, fail or slow); nullopt otherwise.
std::optional<std::pair<std::string, std::string>> parseAdFault(const std::string& item);

}  // namespace standin
