// The stand-in server: seed, bind to loopback, serve on a thread, stop.
#include "standin/server.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/web_text/loopback_server.h"
#include "standin/crypto.h"
#include "standin/private_files.h"
#include "standin/routes.h"

namespace standin {

Server::Server(Options options)
    : options_(std::move(options)), http_(std::make_unique<httplib::Server>()), state_(std::make_unique<State>()) {
  // Small answers on loopback: a short read timeout keeps a stuck client from holding a worker.
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  http_->set_payload_max_length(1 << 20);
  // Each answer goes out as soon as it is written: held back for the acknowledgement of the one
  // before (Nagle's rule, meeting the client's delayed acknowledgements), a page's second file on a
  // kept connection came up to 0.2 s late.
  http_->set_tcp_nodelay(true);
  // Everything but the browser's pages acts for the player: it wants the game's key. The pages
  // want a ticket made with it (social_routes.cpp), pictures a name only the graph tells.
  http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (options_.key.empty() || req.path == "/oauth/authorize" || req.path.rfind("/pictures/", 0) == 0 ||
        isPageRequest(options_, req))
      return httplib::Server::HandlerResponse::Unhandled;
    if (sameSecret(req.get_header_value(kKeyHeader), options_.key)) return httplib::Server::HandlerResponse::Unhandled;
    res.status = 401;
    res.set_content(nlohmann::json{{"error", "this service answers the game alone"}}.dump(), "application/json");
    return httplib::Server::HandlerResponse::Handled;
  });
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
  std::lock_guard lock(state_->mutex);
  state_->users = std::move(users);
  return true;
}

std::string State::giveToken(const std::string& accountId, TokenOf service, Clock::duration life) {
  const std::string token = randomToken(32);
  tokens[token] = {accountId, service, Clock::now() + life};
  return token;
}

std::string State::bearerAccount(const httplib::Request& request, TokenOf service) {
  const std::string header = request.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0) return {};
  const auto it = tokens.find(header.substr(prefix.size()));
  if (it == tokens.end()) return {};
  if (it->second.expires < Clock::now()) {
    tokens.erase(it);
    return {};
  }
  return it->second.service == service ? it->second.accountId : std::string();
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
  std::lock_guard lock(state_->mutex);
  for (const auto& a : list) {
    if (!a.is_object() || !a.contains("first_name") || !a.contains("last_name")) continue;
    const auto text = [&a](const char* key) {
      return a.contains(key) && a[key].is_string() ? a[key].get<std::string>() : std::string();
    };
    Account account{text("id"), text("first_name"), text("last_name"), text("email"), randomToken(18)};
    if (account.id.empty()) account.id = accountId(account.firstName, account.lastName);
    state_->accounts[account.id] = account;
  }
  return true;
}

void Server::saveAccounts() {
  if (options_.dataDir.empty()) return;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [id, a] : state_->accounts) {
    list.push_back({{"id", id}, {"first_name", a.firstName}, {"last_name", a.lastName}, {"email", a.email}});
  }
  // A whole new file, then a rename: a failed write never leaves half a list behind. Names and
  // emails are the player's: 0600 in a 0700 folder.
  if (!ensureDataDir()) return;
  const std::string file = accountsFile(options_), temp = file + ".tmp";
  if (!writePrivateFile(temp, list.dump(2) + "\n")) return;
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
}

bool Server::ensureDataDir() const {
  if (options_.dataDir.empty()) return false;
  return makePrivateDir(options_.dataDir);
}

bool Server::start() {
  std::lock_guard lock(lifecycle_);
  if (thread_.joinable()) return true;
  if (!loadUsers() || !loadAccounts()) return false;
  if (!options_.dataDir.empty() && !ensureDataDir()) {
    error_ = "cannot make " + options_.dataDir + " a folder of the player's alone";
    return false;
  }
  if (!options_.staticDir.empty() && !staticAdded_) {
    if (!addStaticFiles(*this, error_)) return false;
    staticAdded_ = true;
  }
  const int port = web_text::serveOnLoopback(*http_, options_.port, thread_);
  if (port <= 0) {
    error_ = "cannot listen on 127.0.0.1:" + std::to_string(options_.port);
    return false;
  }
  port_ = port;
  return true;
}

void Server::stop() {
  std::lock_guard lock(lifecycle_);
  if (!thread_.joinable()) return;
  http_->stop();
  thread_.join();
}

}  // namespace standin
