// The game-services routes: sign-in of the device's local player, the two achievements and the
// leaderboard, kept in the stand-in's own SQLite file (games.db in its data directory).
//
//   POST /games/signin                              -> {player_id, display_name, token}
//   GET  /games/achievements                        -> {items: [{id, name, description, steps, total_steps, unlocked}]}
//   POST /games/achievements/ID/progress {percent}  -> 100 unlocks
//   POST /games/achievements/ID/increment {steps}
//   POST /games/leaderboards/ID/scores {score}      -> the player's best is kept
//   GET  /games/leaderboards/ID/scores              -> {id, name, player_id, items: [{rank, player_id, name, score}]}
// Every route but the sign-in wants the sign-in's token as a bearer token.
#include <filesystem>
#include <memory>

#include "standin/crypto.h"
#include "standin/games_store.h"
#include "standin/private_files.h"
#include "standin/routes.h"

namespace standin {
namespace {

// Passed to GamesStore::scores as its limit. The answer can hold one row more, the player's own
// when it ranks below these.
constexpr int kBoardRows = 25;
// Counted on the steady clock from the sign-in, so a change of the system's time neither ends nor
// extends a token.
constexpr auto kTokenLife = std::chrono::hours(12);

struct Games {
  Games(const Options& options, State& state)
      : store(storeFile(options)), playerName(options.playerName), state(state) {}
  static std::string storeFile(const Options& options) {
    if (options.dataDir.empty()) return ":memory:";
    // The player's scores and achievements: 0600 in a 0700 folder (SQLite's journal follows the file).
    const std::string file = (std::filesystem::path(options.dataDir) / "games.db").string();
    makePrivateDir(options.dataDir);
    touchPrivateFile(file);
    return file;
  }
  GamesStore store;
  std::string playerName;
  State& state;  // the server's, with the tokens the sign-in gives
};

void json(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void failure(httplib::Response& res, int status, const std::string& message) {
  json(res, status, {{"error", message}});
}

// The signed-in player of the request's bearer token, or "" (and the answer set).
std::string player(Games& games, const httplib::Request& req, httplib::Response& res) {
  std::string id;
  {
    std::lock_guard lock(games.state.mutex);
    id = games.state.bearerAccount(req, TokenOf::Games);
  }
  if (id.empty()) failure(res, 401, "not signed in");
  return id;
}

// The JSON body of a post, or nullopt (and the answer set).
std::optional<nlohmann::json> body(const httplib::Request& req, httplib::Response& res) {
  // The last argument turns exceptions off: broken JSON comes back as a discarded value, which the
  // next test turns into a 400.
  auto parsed = nlohmann::json::parse(req.body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    failure(res, 400, "the body is not a JSON object");
    return std::nullopt;
  }
  return parsed;
}

// Asked on each request instead of at startup, so an unusable games file makes these routes answer
// 503 while the server still starts and serves the rest.
bool storeReady(Games& games, httplib::Response& res) {
  if (games.store.ok()) return true;
  failure(res, 503, games.store.error());
  return false;
}

void signIn(Games& games, httplib::Response& res) {
  if (!storeReady(games, res)) return;
  // The device has one platform account: the local player, named by the stand-in's setting.
  const std::string id = "g" + accountId(games.playerName, "");
  if (!games.store.ensurePlayer(id, games.playerName)) return failure(res, 503, "the player could not be kept");
  std::string token;
  {
    std::lock_guard lock(games.state.mutex);
    token = games.state.giveToken(id, TokenOf::Games, kTokenLife);
  }
  json(res, 200, {{"player_id", id}, {"display_name", games.playerName}, {"token", token}});
}

void achievements(Games& games, const httplib::Request& req, httplib::Response& res) {
  const std::string id = player(games, req, res);
  // The order matters: with an empty id the 401 is already set, and the short circuit keeps
  // storeReady from replacing it with a 503.
  if (id.empty() || !storeReady(games, res)) return;
  nlohmann::json items = nlohmann::json::array();
  for (const auto& a : games.store.achievements(id))
    items.push_back({{"id", a.def->id},
                     {"name", a.def->name},
                     {"description", a.def->description},
                     {"steps", a.steps},
                     {"total_steps", a.def->totalSteps},
                     {"unlocked", a.unlocked}});
  json(res, 200, {{"items", items}});
}

// Serves both progress routes; `increment` picks the field to read and the store call. Each check
// answers for itself: 401 sign-in, 503 store, 404 id, 400 body.
void progress(Games& games, const httplib::Request& req, httplib::Response& res, bool increment) {
  const std::string id = player(games, req, res);
  if (id.empty() || !storeReady(games, res)) return;
  const std::string achievement = req.matches[1];
  // The store also refuses an unknown id, but only with false, which would be answered as 503
  // below; asking first gives the 404.
  if (!findAchievement(achievement)) return failure(res, 404, "no such achievement");
  const auto b = body(req, res);
  if (!b) return;
  const char* field = increment ? "steps" : "percent";
  if (!b->contains(field) || !(*b)[field].is_number()) return failure(res, 400, std::string("no number ") + field);
  bool done = false;
  if (increment) {
    const auto steps = (*b)[field].get<double>();
    // Checked while still a double, because casting a value too large for int is undefined. The
    // cast then drops a fraction: 2.7 adds 2 steps.
    if (steps < 0 || steps > 1e6) return failure(res, 400, "steps out of range");
    done = games.store.addSteps(id, achievement, static_cast<int>(steps));
  } else {
    // No range check is needed here, as setPercent clamps to 0..100.
    done = games.store.setPercent(id, achievement, (*b)[field].get<double>());
  }
  if (!done) return failure(res, 503, "the progress could not be kept");
  json(res, 200, {{"ok", true}});
}

void postScore(Games& games, const httplib::Request& req, httplib::Response& res) {
  const std::string id = player(games, req, res);
  if (id.empty() || !storeReady(games, res)) return;
  if (req.matches[1] != kLeaderboardId) return failure(res, 404, "no such leaderboard");
  const auto b = body(req, res);
  if (!b) return;
  // The JSON type decides, so 12 passes, while 12.0, 1e3 and "12" are refused.
  if (!b->contains("score") || !(*b)["score"].is_number_integer()) return failure(res, 400, "no whole number score");
  if (!games.store.postScore(kLeaderboardId, id, (*b)["score"].get<std::int64_t>()))
    return failure(res, 503, "the score could not be kept");
  // Also the answer for a score below the player's best: the store leaves the row alone and still
  // reports success.
  json(res, 200, {{"ok", true}});
}

void readScores(Games& games, const httplib::Request& req, httplib::Response& res) {
  const std::string id = player(games, req, res);
  if (id.empty() || !storeReady(games, res)) return;
  if (req.matches[1] != kLeaderboardId) return failure(res, 404, "no such leaderboard");
  nlohmann::json items = nlohmann::json::array();
  // For a player ranked 40th this gives 26 items: ranks 1 to 25, then the player's row with rank
  // 40.
  for (const auto& row : games.store.scores(kLeaderboardId, id, kBoardRows))
    items.push_back({{"rank", row.rank}, {"player_id", row.playerId}, {"name", row.name}, {"score", row.score}});
  json(res, 200, {{"id", kLeaderboardId}, {"name", kLeaderboardName}, {"player_id", id}, {"items", items}});
}

}  // namespace

void addGamesRoutes(Server& server) {
  auto games = std::make_shared<Games>(server.options(), server.state());
  auto& http = server.http();
  http.Post("/games/signin", [games](const httplib::Request&, httplib::Response& res) { signIn(*games, res); });
  http.Get("/games/achievements",
           [games](const httplib::Request& req, httplib::Response& res) { achievements(*games, req, res); });
  http.Post(R"(/games/achievements/([A-Za-z0-9_-]{1,64})/progress)",
            [games](const httplib::Request& req, httplib::Response& res) { progress(*games, req, res, false); });
  http.Post(R"(/games/achievements/([A-Za-z0-9_-]{1,64})/increment)",
            [games](const httplib::Request& req, httplib::Response& res) { progress(*games, req, res, true); });
  http.Post(R"(/games/leaderboards/([A-Za-z0-9_-]{1,64})/scores)",
            [games](const httplib::Request& req, httplib::Response& res) { postScore(*games, req, res); });
  http.Get(R"(/games/leaderboards/([A-Za-z0-9_-]{1,64})/scores)",
           [games](const httplib::Request& req, httplib::Response& res) { readScores(*games, req, res); });
}

}  // namespace standin
