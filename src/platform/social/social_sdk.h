// The social network's SDK as the game uses it: initialise, log in with read permissions, ask the graph.
//
// Answers come back as futures that a component awaits inside its own sequence; a future whose
// component went is dropped with it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/answers.h"

namespace social {

enum class HttpMethod { GET, POST };

// The error of a login that could open no browser.
inline constexpr const char* kNoBrowser = "no browser could be opened";

// How a login ended. isLoggedIn() tells whether a player is now signed in.
struct LoginResult {
  bool cancelled = false;
  std::string error;  // empty when it did not fail
};

// A graph answer: an error text (absent on success), the cancelled flag, the answer's top-level keys.
struct GraphResult {
  std::optional<std::string> error;
  bool cancelled = false;
  nlohmann::json dictionary = nlohmann::json::object();
};

class Sdk {
 public:
  virtual ~Sdk() = default;
  virtual bool isInitialized() const = 0;
  // Ends (successfully or not) in the future; `onHideUnity(isGameShown)` is called on the main loop
  // whenever the SDK's own screens (the browser) take the player away from the game or give them back.
  virtual engine::Future<bool> init(std::function<void(bool isGameShown)> onHideUnity) = 0;
  virtual void activateApp() = 0;
  virtual engine::Future<LoginResult> logInWithReadPermissions(const std::vector<std::string>& permissions) = 0;
  virtual bool isLoggedIn() const = 0;
  virtual std::string currentUserId() const = 0;
  virtual engine::Future<GraphResult> api(const std::string& query, HttpMethod method,
                                          const std::map<std::string, std::string>& formData) = 0;
  // The screen that asked for the login went away: a login still waiting for the browser ends as
  // cancelled now, and the game is shown again.
  virtual void cancelLogin() = 0;
  // The signed-in player's bearer token for the other services (empty when signed out).
  virtual std::string accessToken() const = 0;
};

}  // namespace social

namespace social {

// The run's social SDK, one per app as on a phone (online::Clients), or none.
std::shared_ptr<Sdk> instance();

}  // namespace social
