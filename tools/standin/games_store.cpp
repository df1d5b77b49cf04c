// The game-services stand-in's SQLite file: every statement bound, never built from its inputs.
#include "standin/games_store.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

// A prepared statement that finalises itself.
class Statement {
 public:
  // A failed prepare leaves stmt_ null; step() turns that into SQLITE_ERROR, so run() gives false
  // and a chain of binds needs no check in between.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalise the same handle twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return stmt_ != nullptr; }
  Statement& bind(int i, const std::string& s) {
    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so the string need not
    // outlive this call.
    sqlite3_bind_text(stmt_, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  // For statements that return no rows: SQLITE_DONE means it ran to its end, even if it changed
  // nothing.
  bool run() { return step() == SQLITE_DONE; }
  std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string text(int col) const {
    // Columns count from 0. An SQL NULL comes back as a null pointer, and the text lasts only
    // until the next step, hence the copy.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return t ? t : "";
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run; null means an
// unknown id.
const AchievementDef* findAchievement(const std::string& id) {
  for (const auto& a : kAchievements)
    if (id == a.id) return &a;
  return nullptr;
}

GamesStore::GamesStore(const std::string& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle, which owns the message: read the text first, then
    // close.
    error_ = "cannot open " + file + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Waits up to two seconds for a lock held by another connection before a statement fails.
  sqlite3_busy_timeout(db_, 2000);
  // SQLite reads the file only when a statement needs it, so a file that is no database passes the
  // open above and fails here.
  if (!exec("CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS progress(player TEXT NOT NULL, achievement TEXT NOT NULL, "
            "steps INTEGER NOT NULL, PRIMARY KEY(player, achievement));"
            "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, "
            "posted INTEGER NOT NULL, PRIMARY KEY(board, player));")) {
    error_ = file + " is not a game-services file: " + sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

GamesStore::~GamesStore() { sqlite3_close(db_); }

bool GamesStore::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool GamesStore::ensurePlayer(const std::string& id, const std::string& name) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  // OR IGNORE keeps the row, and the name, of a known id and still ends in SQLITE_DONE, so a
  // returning player gives true.
  return Statement(db_, "INSERT OR IGNORE INTO players(id, name) VALUES(?, ?)").bind(1, id).bind(2, name).run();
}

// The caller holds mutex_ and has checked db_. No row means 0 steps; a failed read gives nullopt,
// so that callers don't mistake it for 0 and overwrite real progress.
std::optional<int> GamesStore::steps(const std::string& player, const std::string& achievement) {
  Statement s(db_, "SELECT steps FROM progress WHERE player = ? AND achievement = ?");
  s.bind(1, player).bind(2, achievement);
  const int rc = s.step();
  if (rc == SQLITE_ROW) return static_cast<int>(s.integer(0));
  if (rc == SQLITE_DONE) return 0;
  return std::nullopt;
}

// Writes the number as given, even a lower one; the callers compute it and hold mutex_.
bool GamesStore::setSteps(const std::string& player, const std::string& achievement, int steps) {
  return Statement(db_,
                   "INSERT INTO progress(player, achievement, steps) VALUES(?, ?, ?) "
                   "ON CONFLICT(player, achievement) DO UPDATE SET steps = excluded.steps")
      .bind(1, player)
      .bind(2, achievement)
      .bind(3, static_cast<std::int64_t>(steps))
      .run();
}

std::vector<AchievementState> GamesStore::achievements(const std::string& player) {
  std::lock_guard lock(mutex_);
  std::vector<AchievementState> out;
  for (const auto& a : kAchievements) {
    // An unusable store or a failed read shows as 0 steps, so the list still has an entry for each
    // achievement.
    const int done = db_ ? steps(player, a.id).value_or(0) : 0;
    out.push_back({&a, done, done >= a.totalSteps});
  }
  return out;
}

bool GamesStore::addSteps(const std::string& player, const std::string& achievement, int add) {
  const AchievementDef* def = findAchievement(achievement);
  if (!def || add < 0) return false;
  // Held across the read and the write, so two increments cannot start from the same count. The
  // mutex is not recursive, which is why steps() and setSteps() do not lock.
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  const auto now = steps(player, achievement);
  if (!now) return false;
  // Added in 64 bits so the sum cannot overflow, then capped: 2 steps plus 5 of a total of 3 gives
  // 3.
  const std::int64_t sum = std::min<std::int64_t>(static_cast<std::int64_t>(*now) + add, def->totalSteps);
  return setSteps(player, achievement, static_cast<int>(sum));
}

bool GamesStore::setPercent(const std::string& player, const std::string& achievement, double percent) {
  const AchievementDef* def = findAchievement(achievement);
  // NaN would pass through the clamp, and casting it to int is undefined.
  if (!def || !std::isfinite(percent)) return false;
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  const auto now = steps(player, achievement);
  if (!now) return false;
  // Rounded down, so only a full 100 reaches the total: of 3 steps, 50 percent gives 1 and 99
  // gives 2.
  const int wanted = static_cast<int>(std::floor(std::clamp(percent, 0.0, 100.0) / 100.0 * def->totalSteps));
  // Progress never goes back.
  return setSteps(player, achievement, std::max(*now, wanted));
}

bool GamesStore::postScore(const std::string& board, const std::string& player, std::int64_t score) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  // `posted` is a running number, one above the highest in the table, not a time. An equal or
  // lower score fails the WHERE and leaves both columns, so the player keeps the earlier place in
  // a tie.
  return Statement(db_,
                   "INSERT INTO scores(board, player, score, posted) VALUES(?, ?, ?, "
                   "(SELECT COALESCE(MAX(posted), 0) + 1 FROM scores)) "
                   "ON CONFLICT(board, player) DO UPDATE SET score = excluded.score, posted = excluded.posted "
                   "WHERE excluded.score > scores.score")
      .bind(1, board)
      .bind(2, player)
      .bind(3, score)
      .run();
}

std::vector<ScoreRow> GamesStore::scores(const std::string& board, const std::string& player, int limit) {
  std::lock_guard lock(mutex_);
  std::vector<ScoreRow> out;
  if (!db_) return out;
  // Best first; an equal score goes to whoever reached it first.
  Statement s(db_,
              "SELECT s.player, COALESCE(p.name, ''), s.score FROM scores s LEFT JOIN players p ON p.id = "
              "s.player WHERE s.board = ? ORDER BY s.score DESC, s.posted ASC");
  s.bind(1, board);
  int rank = 0;
  bool ownShown = false;
  // Rows past the limit are still counted, so the player's own row carries its true rank.
  while (s.step() == SQLITE_ROW) {
    ++rank;
    const bool own = !player.empty() && s.text(0) == player;
    if (rank <= limit || own) {
      out.push_back({rank, s.text(0), s.text(1), s.integer(2)});
      ownShown = ownShown || own;
    }
    // Past the limit the scan goes on only while the player's row is awaited. With limit 25 and
    // the player at 40, rows 26 to 39 are skipped, 40 is added and the loop ends.
    if (rank >= limit && (ownShown || player.empty())) break;
  }
  return out;
}

}  // namespace standin
