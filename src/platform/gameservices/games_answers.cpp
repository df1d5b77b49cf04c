// The game-services answers as JSON, read field by field.
#include "platform/gameservices/games_answers.h"

#include <nlohmann/json.hpp>

namespace gameservices {

namespace {

constexpr std::size_t kMaxText = 64;  // names are cut to this many bytes
constexpr std::size_t kMaxRows = 100;

// Parses with exceptions off, so malformed text gives a discarded value that becomes an Error
// here, as does valid JSON of another kind, such as an array.
platform::Result<nlohmann::json> object(const std::string& body) {
  auto j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return platform::Error{"the answer is not a JSON object"};
  return j;
}

// A missing or non-string field gives an empty text, which callers can treat as absent.
std::string text(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return {};
  std::string s = it->get<std::string>();
  if (s.size() > kMaxText) {
    // Never through the middle of a character.
    std::size_t cut = kMaxText;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    // With a three-byte character at bytes 63 to 65, byte 64 is a continuation byte, so cut steps
    // back to 63 and the whole character goes.
    s.resize(cut);
  }
  return s;
}

}  // namespace

platform::Result<SignedInPlayer> parseSignIn(const std::string& body) {
  auto j = object(body);
  if (!j) return platform::Error{j.error()};
  SignedInPlayer p{text(*j, "player_id"), text(*j, "display_name"), {}};
  // Read directly, since text() would cut the token at 64 bytes and a shortened token is a
  // different one.
  if (const auto it = j->find("token"); it != j->end() && it->is_string()) p.token = it->get<std::string>();
  if (p.id.empty() || p.token.empty()) return platform::Error{"the sign-in answer has no player or no token"};
  if (p.name.empty()) p.name = "Player";
  return p;
}

// Rows keep the answer's order. One without an integer rank and score is skipped without failing
// the rest; a missing name stays empty.
platform::Result<Leaderboard> parseLeaderboard(const std::string& body) {
  auto j = object(body);
  if (!j) return platform::Error{j.error()};
  const auto items = j->find("items");
  if (items == j->end() || !items->is_array()) return platform::Error{"the leaderboard has no list of scores"};
  Leaderboard board{text(*j, "name"), {}};
  const std::string me = text(*j, "player_id");
  for (const auto& item : *items) {
    if (board.rows.size() >= kMaxRows) break;
    if (!item.is_object()) continue;
    const auto rank = item.find("rank"), score = item.find("score");
    if (rank == item.end() || !rank->is_number_integer() || score == item.end() || !score->is_number_integer())
      continue;
    const std::string id = text(item, "player_id");
    // Without the !me.empty() test, an answer with no player id would mark rows that lack an id as
    // the player's own.
    board.rows.push_back({rank->get<int>(), text(item, "name"), score->get<std::int64_t>(), !me.empty() && id == me});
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
    // A row needs a name to be shown. The flag and the step counts are optional: when missing or
    // of the wrong type they keep AchievementRow's defaults.
    if (a.name.empty()) continue;
    if (const auto it = item.find("unlocked"); it != item.end() && it->is_boolean()) a.unlocked = it->get<bool>();
    if (const auto it = item.find("steps"); it != item.end() && it->is_number_integer()) a.steps = it->get<int>();
    if (const auto it = item.find("total_steps"); it != item.end() && it->is_number_integer())
      a.totalSteps = std::max(1, it->get<int>());
    rows.push_back(std::move(a));
  }
  return rows;
}

}  // namespace gameservices
