// The stand-in server: seed, bind to loopback, serve on a thread, stop.
#include "standin/server.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "standin/crypto.h"

namespace standin {

// The options are moved in before the body runs, because addGamesRoutes already reads them. Routes
// are added here so that they are in place before start() listens.
Server::Server(Options options) : options_(std::move(options)) {
  // Small answers on loopback: a short read timeout keeps a stuck client from holding a worker.
  http_.set_read_timeout(5, 0);
  http_.set_write_timeout(5, 0);
  http_.set_payload_max_length(1 << 20);
  addSocialRoutes(*this);
  addCloudRoutes(*this);
  addGamesRoutes(*this);
  addAdsRoutes(*this);
}

// Destroying a std::thread that is still joinable ends the program, so the thread is joined first.
Server::~Server() { stop(); }

bool Server::loadUsers() {
  if (options_.usersFile.empty()) return true;
  std::ifstream in(options_.usersFile, std::ios::binary);
  if (!in) {
    error_ = "cannot read " + options_.usersFile;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto users = nlohmann::json::parse(text.str(), nullptr, false);
  if (users.is_discarded() || !users.is_object()) {
    error_ = options_.usersFile + " is not a JSON object of users";
    return false;
  }
  std::lock_guard lock(state_.mutex);
  state_.users = std::move(users);
  return true;
}

std::string State::bearerAccount(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0) return {};
  const auto it = tokens.find(header.substr(prefix.size()));
  if (it == tokens.end()) return {};
  // The lookup also removes an expired token, so it changes the map; this is one more reason the
  // caller must hold the mutex.
  if (it->second.expires < Clock::now()) {
    tokens.erase(it);
    return {};
  }
  return it->second.accountId;
}

namespace {

std::string accountsFile(const Options& options) {
  return (std::filesystem::path(options.dataDir) / "accounts.json").string();
}

}  // namespace

// accounts.json: [{"id", "first_name", "last_name", "email"}], the accounts made on the page.
bool Server::loadAccounts() {
  if (options_.dataDir.empty()) return true;
  const std::string file = accountsFile(options_);
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // none made yet
  std::stringstream text;
  text << in.rdbuf();
  const auto list = nlohmann::json::parse(text.str(), nullptr, false);
  if (list.is_discarded() || !list.is_array()) {
    error_ = file + " is not a JSON list of accounts";
    return false;
  }
  std::lock_guard lock(state_.mutex);
  for (const auto& a : list) {
    // An entry without both names is skipped; the rest of the list still loads.
    if (!a.is_object() || !a.contains("first_name") || !a.contains("last_name")) continue;
    Account account{a.value("id", ""), a.value("first_name", ""), a.value("last_name", ""), a.value("email", "")};
    // The same derivation as on the sign-in page, so an entry may leave its id out and still match
    // that name typed there. Of two entries with one id, the later wins.
    if (account.id.empty()) account.id = accountId(account.firstName, account.lastName);
    state_.accounts[account.id] = account;
  }
  return true;
}

void Server::saveAccounts() {
  if (options_.dataDir.empty()) return;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [id, a] : state_.accounts) {
    list.push_back({{"id", id}, {"first_name", a.firstName}, {"last_name", a.lastName}, {"email", a.email}});
  }
  // A whole new file, then a rename: a failed write never leaves half a list behind.
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  const std::string file = accountsFile(options_), temp = file + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << list.dump(2) << "\n";
    // On a failed write the earlier accounts.json stays as it was. Nothing is reported; the
    // accounts remain in memory for this run.
    if (!out.flush()) return;
  }
  std::filesystem::rename(temp, file, ec);
}

bool Server::start() {
  std::lock_guard lock(lifecycle_);
  // Already started: a second call changes nothing and reports success.
  if (thread_.joinable()) return true;
  // Files come before the port, so a bad file fails the start with no port taken.
  if (!loadUsers() || !loadAccounts()) return false;
  // Binding is separate from listening so that the port, even one the system picks for 0, is known
  // before the thread starts and a failure can be returned from here.
  const int port = options_.port == 0 ? http_.bind_to_any_port("127.0.0.1")
                                      : (http_.bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
  if (port <= 0) {
    error_ = "cannot listen on 127.0.0.1:" + std::to_string(options_.port);
    return false;
  }
  port_ = port;
  thread_ = std::thread([this] { http_.listen_after_bind(); });
  // stop() only reaches a server that runs: wait until it does (a few milliseconds at most).
  for (int i = 0; i < 2000 && !http_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void Server::stop() {
  std::lock_guard lock(lifecycle_);
  if (!thread_.joinable()) return;
  // This makes listen_after_bind return; joining first would wait forever. After the join the
  // thread is no longer joinable, so a second call returns early.
  http_.stop();
  thread_.join();
}

}  // namespace standin
