// The stand-in server: seed, bind to loopback, serve on a thread, stop.
#include "standin/server.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace standin {

Server::Server(Options options) : options_(std::move(options)) {
  // Small answers on loopback: a short read timeout keeps a stuck client from holding a worker.
  http_.set_read_timeout(5, 0);
  http_.set_write_timeout(5, 0);
  http_.set_payload_max_length(1 << 20);
  addSocialRoutes(*this);
  addCloudRoutes(*this);
}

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

bool Server::start() {
  std::lock_guard lock(lifecycle_);
  if (thread_.joinable()) return true;
  if (!loadUsers()) return false;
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
  http_.stop();
  thread_.join();
}

}  // namespace standin
