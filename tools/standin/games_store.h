// The game-services stand-in's own SQLite file: players, achievement progress and leaderboard scores.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// The game's achievements and leaderboard, served under the ids the game was given.
struct AchievementDef {
  const char* id;
  const char* name;
  const char* description;
  int totalSteps;  // 1: unlocked at once; more: incremental
};
inline constexpr AchievementDef kAchievements[] = {
    {"hxs-ach-level-0001", "Level 1 reached", "Reach level 1 of the first planet.", 1},
    {"hxs-ach-level-0003", "Level 3 reached", "Reach level 3 of the first planet.", 3},
};
inline constexpr const char* kLeaderboardId = "hxs-lb-points-0001";
inline constexpr const char* kLeaderboardName = "Points";

struct AchievementState {
  const AchievementDef* def;
  int steps = 0;
  bool unlocked = false;
};

struct ScoreRow {
  int rank = 0;
  std::string playerId;
  std::string name;
  std::int64_t score = 0;
};

class GamesStore {
 public:
  // ":memory:" keeps nothing; a file is made when missing. error() says why it cannot be used.
  explicit GamesStore(const std::string& file);
  ~GamesStore();
  GamesStore(const GamesStore&) = delete;
  GamesStore& operator=(const GamesStore&) = delete;

  bool ok() const { return db_ != nullptr; }
  const std::string& error() const { return error_; }

  // The player of that id, made with `name` when new.
  bool ensurePlayer(const std::string& id, const std::string& name);
  std::vector<AchievementState> achievements(const std::string& player);
  // Adds steps (capped at the total) or sets them from a percentage; false on an unknown id.
  bool addSteps(const std::string& player, const std::string& achievement, int steps);
  bool setPercent(const std::string& player, const std::string& achievement, double percent);
  // Keeps the player's best score.
  bool postScore(const std::string& board, const std::string& player, std::int64_t score);
  // The best `limit` scores, best first, ranked 1, 2, ...; the player's own row is added when lower.
  std::vector<ScoreRow> scores(const std::string& board, const std::string& player, int limit);

 private:
  bool exec(const char* sql);
  std::optional<int> steps(const std::string& player, const std::string& achievement);
  bool setSteps(const std::string& player, const std::string& achievement, int steps);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::string error_;
};

const AchievementDef* findAchievement(const std::string& id);

}  // namespace standin
