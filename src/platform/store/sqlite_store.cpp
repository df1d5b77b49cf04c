// SQLite behind the key-value store: WAL with synchronous FULL, prepared statements, strict reads.
#include "platform/store/sqlite_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/store/store_schema.h"

namespace platform {
namespace {

constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
    "excluded.value";
// Another program holding the write lock (a second copy of the game, a tool) is waited for this
// long at a write, on the main loop: long enough for another program's commit, short enough that a
// tap never freezes the screen. A write still locked after it fails and the action says so.
constexpr int kBusyTimeoutMs = 100;
// Reads, and opening, wait longer: with WAL a reader is held up only by a moment of recovery,
// and a read that gave up would look like an absent key (a first record written over a record).
constexpr int kReadBusyTimeoutMs = 2000;
// Every refusal at opening ends so: nothing in the file was changed.
constexpr const char* kLeftAsItWas = "; the file is left as it was";

// sqlite3_bind_text treats a null pointer as SQL NULL, but an empty view may carry one.
const char* textData(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

// Resets a statement and drops its bound values when a read or write is over.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

bool bindKey(sqlite3_stmt* statement, std::string_view key) {
  return sqlite3_bind_text64(statement, 1, textData(key), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

// Runs one statement with no parameters and collects the first column of every row as text.
bool runRows(sqlite3* db, const char* sql, std::vector<std::string>& rows, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return false;
  }
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

}  // namespace

std::string defaultStorePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/hexspin/store.db";
  std::string home;
  if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') {
    home = env;
  } else {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
      home = found->pw_dir;
    }
  }
  if (home.empty()) return "hexspin/store.db";
  return home + "/.local/share/hexspin/store.db";
}

std::vector<std::string> storeFiles(const std::string& path) {
  return {path, path + "-wal", path + "-shm", path + "-journal"};
}

Result<std::unique_ptr<SqliteStore>> SqliteStore::open(const std::string& path, Log& log) {
  if (path.empty()) return Error{"store: no file path given"};
  const std::filesystem::path file(path);
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      return Error{"store " + path + ": cannot create the directory " + file.parent_path().string() + ": " +
                   ec.message()};
    }
  }

  std::unique_ptr<SqliteStore> store(new SqliteStore(path, log));
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &store->db_, flags, nullptr) != SQLITE_OK) {
    return Error{"store " + path +
                 ": cannot open: " + (store->db_ != nullptr ? sqlite3_errmsg(store->db_) : "out of memory")};
  }
  sqlite3* db = store->db_;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kReadBusyTimeoutMs);

  // Read the whole file before changing anything in it, so that a file which is not ours or
  // is damaged is reported and left exactly as it was.
  std::vector<std::string> rows;
  std::string error;
  if (!runRows(db, "PRAGMA quick_check", rows, error)) {
    return Error{"store " + path + ": not a readable store: " + error + kLeftAsItWas};
  }
  if (rows.size() != 1 || rows.front() != "ok") {
    return Error{"store " + path + ": the file is damaged: " +
                 (rows.empty() ? std::string("no check result") : rows.front()) + kLeftAsItWas};
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    return Error{"store " + path + ": the file cannot be written" + kLeftAsItWas};
  }
  const schema::Finding found = schema::inspect(db);
  if (found.verdict == schema::Verdict::Refuse) {
    return Error{"store " + path + ": " + found.why + kLeftAsItWas};
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (found.verdict == schema::Verdict::Ours) {
    // A kv that takes no writes (a STRICT type, a CHECK, a trigger) would let the game run and
    // keep nothing. The test is rolled back, so the file does not change.
    switch (schema::testWrites(db, error)) {
      case schema::WriteTest::Passed:
        break;
      case schema::WriteTest::Busy:
        log.write("store: " + path + " is being written by another program; the write test was skipped");
        break;
      case schema::WriteTest::Refused:
        return Error{"store " + path + ": its kv table refuses writes (" + error + ")" + kLeftAsItWas};
    }
  }

  sqlite3_busy_timeout(db, kReadBusyTimeoutMs);
  rows.clear();
  if (!runRows(db, "PRAGMA journal_mode=WAL", rows, error)) {
    return Error{"store " + path + ": cannot set the journal: " + error};
  }
  if (rows.empty() || rows.front() != "wal") {
    // Some file systems cannot share WAL memory; the rollback journal with FULL syncs is durable
    // too.
    log.write("store: " + path + " keeps journal mode " + (rows.empty() ? "?" : rows.front()));
  }
  rows.clear();
  if (!runRows(db, "PRAGMA synchronous=FULL", rows, error) ||
      (found.verdict == schema::Verdict::Adopt && !runRows(db, schema::kCreateTable, rows, error)) ||
      !store->prepareAll(error)) {
    return Error{"store " + path + ": cannot prepare the store: " + error};
  }
  return store;
}

bool SqliteStore::prepareAll(std::string& error) {
  const auto prepare = [this](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  if (!prepare(kSelect, &select_) || !prepare(kUpsert, &upsert_) || !prepare("BEGIN IMMEDIATE", &begin_) ||
      !prepare("COMMIT", &commit_) || !prepare("ROLLBACK", &rollback_)) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

SqliteStore::~SqliteStore() {
  for (sqlite3_stmt* statement : {select_, upsert_, begin_, commit_, rollback_}) sqlite3_finalize(statement);
  sqlite3_close_v2(db_);
}

void SqliteStore::logFailure(std::string_view what, std::string_view key) const {
  std::string line = "store: cannot ";
  line.append(what).append(" \"").append(key).append("\" in ").append(path_).append(": ");
  line.append(sqlite3_errmsg(db_));
  log_.write(line);
}

std::int32_t SqliteStore::getInt(std::string_view key, std::int32_t fallback) const {
  StatementUse use(select_);
  if (!bindKey(select_, key)) {
    logFailure("read", key);
    return fallback;
  }
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(select_, 0) != SQLITE_INTEGER) return fallback;
    const sqlite3_int64 value = sqlite3_column_int64(select_, 0);
    // Written by something other than this store: a value this store could not have written.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
      return fallback;
    }
    return static_cast<std::int32_t>(value);
  }
  if (rc != SQLITE_DONE) logFailure("read", key);
  return fallback;
}

std::string SqliteStore::getText(std::string_view key, std::string_view fallback) const {
  StatementUse use(select_);
  if (!bindKey(select_, key)) {
    logFailure("read", key);
    return std::string(fallback);
  }
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(select_, 0) != SQLITE_TEXT) return std::string(fallback);
    const unsigned char* text = sqlite3_column_text(select_, 0);
    const int bytes = sqlite3_column_bytes(select_, 0);
    if (text == nullptr) return std::string(fallback);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
  }
  if (rc != SQLITE_DONE) logFailure("read", key);
  return std::string(fallback);
}

StoredKind SqliteStore::kindOf(std::string_view key) const {
  StatementUse use(select_);
  if (!bindKey(select_, key)) {
    logFailure("read", key);
    return StoredKind::None;
  }
  const int rc = sqlite3_step(select_);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) logFailure("read", key);
    return StoredKind::None;
  }
  switch (sqlite3_column_type(select_, 0)) {
    case SQLITE_INTEGER: {
      // An integer this store could not have written reads as the default, so it is no Int.
      const sqlite3_int64 value = sqlite3_column_int64(select_, 0);
      const bool fits =
          value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
      return fits ? StoredKind::Int : StoredKind::Other;
    }
    case SQLITE_TEXT:
      return StoredKind::Text;
    default:
      return StoredKind::Other;
  }
}

bool SqliteStore::setInt(std::string_view key, std::int32_t value) { return commit(WriteBatch().setInt(key, value)); }

bool SqliteStore::setText(std::string_view key, std::string_view value) {
  return commit(WriteBatch().setText(key, value));
}

bool SqliteStore::runWrite(const WriteBatch::Write& write) {
  StatementUse use(upsert_);
  if (!bindKey(upsert_, write.key)) return false;
  int bound = SQLITE_OK;
  if (const auto* number = std::get_if<std::int32_t>(&write.value)) {
    bound = sqlite3_bind_int64(upsert_, 2, *number);
  } else {
    const std::string& text = std::get<std::string>(write.value);
    bound = sqlite3_bind_text64(upsert_, 2, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  return bound == SQLITE_OK && sqlite3_step(upsert_) == SQLITE_DONE;
}

void SqliteStore::rollback() {
  // A failed statement may have rolled the transaction back already (a full disk does).
  if (sqlite3_get_autocommit(db_) != 0) return;
  sqlite3_step(rollback_);
  sqlite3_reset(rollback_);
}

bool SqliteStore::commit(const WriteBatch& batch) {
  if (batch.empty()) return true;
  // IMMEDIATE takes the write lock first, so a store held by another program fails here, after
  // the short write timeout, before anything is written.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  const int begun = sqlite3_step(begin_);
  sqlite3_reset(begin_);
  sqlite3_busy_timeout(db_, kReadBusyTimeoutMs);
  if (begun != SQLITE_DONE) {
    logFailure("write", batch.writes().front().key);
    return false;
  }
  for (const WriteBatch::Write& write : batch.writes()) {
    const bool written = runWrite(write);
    if (!written || (writeHook_ && !writeHook_(write.key))) {
      if (written)
        log_.write("store: cannot write \"" + write.key + "\" in " + path_ + ": the write was refused");
      else
        logFailure("write", write.key);
      rollback();
      return false;
    }
  }
  // Committed with a full sync (synchronous FULL): once this returns, every write has landed.
  const int committed = sqlite3_step(commit_);
  sqlite3_reset(commit_);
  if (committed != SQLITE_DONE) {
    logFailure("commit", batch.writes().back().key);
    rollback();
    return false;
  }
  return true;
}

}  // namespace platform
