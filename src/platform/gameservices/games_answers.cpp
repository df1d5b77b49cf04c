// The game-services answers as JSON, read field by field.
#include "platform/gameservices/games_answers.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/online/answer_fields.h"

namespace gameservices {

namespace {

// Turns the body of a game-services reply into plain structs, or into an error when its overall
// shape is wrong. Each parser first passes the body through object, then reads fields with text
// and online::wholeAt, so odd types and sizes are settled here rather than in the screens. A bad
// list entry is skipped and the rest kept, while a missing list or sign-in credential fails the
// whole answer.
constexpr std::size_t kMaxText = 64;  // names are cut to this many bytes
constexpr std::size_t kMaxRows = 100;
// Ranks and steps are narrowed to int below; both limits lie under 2,147,483,647, so the casts
// lose nothing.
constexpr std::int64_t kMaxRank = 1'000'000'000;
constexpr std::int64_t kMaxSteps = 1'000'000;

platform::Result<nlohmann::json> object(const std::string& body) {
  // The false turns off exceptions: malformed text gives a discarded value, tested on the next
  // line.
  auto j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return platform::Error{"the answer is not a JSON object"};
  return j;
}

std::string text(const nlohmann::json& j, const char* key) {
  const std::string* s = online::textAt(j, key);
  return s == nullptr ? std::string() : online::cutUtf8(*s, kMaxText);  // never through a character
}

}  // namespace

platform::Result<SignedInPlayer> parseSignIn(const std::string& body) {
  auto j = object(body);
  if (!j) return platform::Error{j.error()};
  SignedInPlayer p{text(*j, "player_id"), text(*j, "display_name"), {}};
  // Read whole rather than through text, since a token cut to 64 bytes would no longer match.
  if (const auto it = j->find("token"); it != j->end() && it->is_string()) p.token = it->get<std::string>();
  if (p.id.empty() || p.token.empty()) return platform::Error{"the sign-in answer has no player or no token"};
  if (p.name.empty()) p.name = "Player";
  return p;
}

platform::Result<Leaderboard> parseLeaderboard(const std::string& body) {
  auto j = object(body);
  if (!j) return platform::Error{j.error()};
  const auto items = j->find("items");
  if (items == j->end() || !items->is_array()) return platform::Error{"the leaderboard has no list of scores"};
  Leaderboard board{text(*j, "name"), {}};
  const std::string me = text(*j, "player_id");
  for (const auto& item : *items) {
    // Counts rows kept, not items seen, so skipped entries use up none of the 100.
    if (board.rows.size() >= kMaxRows) break;
    if (!item.is_object()) continue;
    // A score beyond 64 bits (2^64 - 1 would read as -1) or a rank out of reason is no row.
    const auto rank = online::wholeAt(item, "rank", 1, kMaxRank);
    const auto score = online::wholeAt(item, "score", std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max());
    if (!rank || !score) continue;
    const std::string id = text(item, "player_id");
    // Without the test for an empty id, an answer lacking player ids would compare "" with "" and
    // mark every row as the player's own.
    board.rows.push_back({static_cast<int>(*rank), text(item, "name"), *score, !me.empty() && id == me});
  }
  return board;
}

platform::Result<std::vector<AchievementRow>> parseAchievements(const std::string& body) {
  auto j = object(body);
  if (!j) return platform::Error{j.error()};
  const auto items = j->find("items");
  if (items == j->end() || !items->is_array()) return platform::Error{"the answer has no list of achievements"};
  std::vector<AchievementRow> rows;
  for (const auto& item : *items) {
    if (rows.size() >= kMaxRows) break;
    if (!item.is_object()) continue;
    AchievementRow a;
    a.name = text(item, "name");
    a.description = text(item, "description");
    if (a.name.empty()) continue;
    if (const auto it = item.find("unlocked"); it != item.end() && it->is_boolean()) a.unlocked = it->get<bool>();
    // Optional: a missing or out-of-range count leaves the defaults, 0 steps of 1.
    if (const auto v = online::wholeAt(item, "steps", 0, kMaxSteps)) a.steps = static_cast<int>(*v);
    if (const auto v = online::wholeAt(item, "total_steps", 1, kMaxSteps)) a.totalSteps = static_cast<int>(*v);
    rows.push_back(std::move(a));
  }
  return rows;
}

}  // namespace gameservices
