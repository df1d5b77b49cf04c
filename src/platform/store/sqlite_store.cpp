// SQLite behind the key-value store: WAL with synchronous FULL, prepared statements, strict reads.
#include "platform/store/sqlite_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <vector>

#include "platform/store/store_keep.h"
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

// What a file holds, judged before the store may change anything in it.
struct Look {
  bool readable = false;
  schema::Finding found;
  std::string problem;  // the message when the file is refused
};

Look lookAt(sqlite3* db) {
  Look look;
  std::vector<std::string> rows;
  std::string error;
  if (!runRows(db, "PRAGMA quick_check", rows, error)) {
    look.problem = "not a readable store: " + error;
    return look;
  }
  if (rows.size() != 1 || rows.front() != "ok") {
    look.problem = "the file is damaged: " + (rows.empty() ? std::string("no check result") : rows.front());
    return look;
  }
  look.found = schema::inspect(db);
  look.readable = true;
  if (look.found.verdict == schema::Verdict::Refuse) look.problem = look.found.why;
  return look;
}

// `path` as a file: URI, every byte outside a plain set escaped.
std::string fileUri(const std::string& path) {
  std::string uri = "file:";
  const std::string absolute = std::filesystem::absolute(path).string();
  for (unsigned char c : absolute) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri;
}

// The main file alone, as it stands: immutable, so SQLite neither locks it nor reads or writes
// anything beside it, and takes in no -wal or -journal.
Look lookAtFileAlone(const std::string& path) {
  Look look;
  sqlite3* db = nullptr;
  const std::string uri = fileUri(path) + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    look.problem = std::string("not a readable store: ") + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
  } else {
    look = lookAt(db);
  }
  sqlite3_close_v2(db);
  return look;
}

bool nonEmptyFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// The file with its -wal and -journal copied into a private directory and opened there, so that
// SQLite takes their commits in on the copy: what the file would hold after its recovery.
Look lookAtRecoveredCopy(const std::string& path) {
  Look look;
  std::string dirTemplate = (std::filesystem::temp_directory_path() / "hexspin-store-XXXXXX").string();
  if (mkdtemp(dirTemplate.data()) == nullptr) {
    look.problem = std::string("cannot make a private copy to read it: ") + std::strerror(errno);
    return look;
  }
  const std::filesystem::path dir(dirTemplate);
  const std::string copy = (dir / "store.db").string();
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-journal"}) {
    const std::string from = path + suffix;
    if (suffix[0] != '\0' && !nonEmptyFile(from)) continue;
    std::filesystem::copy_file(from, copy + suffix, ec);
    if (ec) break;
  }
  if (ec) {
    look.problem = "cannot make a private copy to read it: " + ec.message();
  } else {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      look.problem = std::string("not a readable store: ") + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    } else {
      look = lookAt(db);
    }
    sqlite3_close_v2(db);
  }
  std::filesystem::remove_all(dir, ec);
  return look;
}

const char* fileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// The checks made on the file before SQLite opens it for writing: an empty string when it may.
std::string checkBeforeOpening(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};  // a new store
    return std::string("cannot be read: ") + std::strerror(errno);
  }
  if (!S_ISREG(st.st_mode)) return std::string("not a regular file (") + fileKind(st.st_mode) + ")";
  if (st.st_size == 0) return {};
  {
    std::ifstream in(path, std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    if (!in || std::memcmp(header, "SQLite format 3", 16) != 0) return "not a readable store: file is not a database";
  }
  Look look = lookAtFileAlone(path);
  // The main file says what it is, unless commits beside it may still change that: those are
  // judged on a copy. A store of ours keeps kv in its main file, so its own waiting commits are
  // taken in without a copy.
  const bool ours = look.readable && look.found.verdict == schema::Verdict::Ours;
  if (!ours && (nonEmptyFile(path + "-wal") || nonEmptyFile(path + "-journal"))) look = lookAtRecoveredCopy(path);
  return look.problem;
}

// The files a failed open made that were not there before it: removed, so that a refused or
// failed start leaves no trace beside the file. A new store goes whole; beside a file that was
// there, a -shm goes (its layout is rebuilt by every first opening) and an empty -wal or -journal.
void removeLeftovers(const std::string& path, const std::vector<bool>& existed) {
  const std::vector<std::string> files = storeFiles(path);
  const bool newStore = !existed[0];
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (existed[i]) continue;
    struct stat st {};
    if (::lstat(files[i].c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const bool shm = i == 2;
    if (newStore || shm || st.st_size == 0) ::unlink(files[i].c_str());
  }
}

// Why the disk refused, when SQLite's own word ("disk I/O error") would blame the store.
std::string systemCause(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db);
  const int primary = code & 0xff;
  if (primary != SQLITE_IOERR && primary != SQLITE_FULL && primary != SQLITE_CANTOPEN) return {};
  const int error = sqlite3_system_errno(db);
  if (error == 0) return {};
  return std::string("the disk refused: ") + std::strerror(error) + " (" + sqlite3_errmsg(db) + ")";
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
  if (const std::string problem = checkBeforeOpening(path); !problem.empty())
    return Error{"store " + path + ": " + problem + kLeftAsItWas};

  std::vector<bool> existed;
  for (const std::string& f : storeFiles(path)) {
    struct stat st {};
    existed.push_back(::lstat(f.c_str(), &st) == 0);
  }
  auto opened = openChecked(path, log);
  if (!opened) removeLeftovers(path, existed);
  return opened;
}

Result<std::unique_ptr<SqliteStore>> SqliteStore::openChecked(const std::string& path, Log& log) {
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
    if (const std::string cause = systemCause(db); !cause.empty()) return Error{"store " + path + ": " + cause};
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
  if (!store->configure(found.verdict == schema::Verdict::Adopt, error)) {
    if (const std::string cause = systemCause(db); !cause.empty()) return Error{"store " + path + ": " + cause};
    return Error{"store " + path + ": cannot prepare the store: " + error};
  }
  return store;
}

bool SqliteStore::configure(bool adopt, std::string& error) {
  sqlite3* db = db_;
  sqlite3_busy_timeout(db, kReadBusyTimeoutMs);
  std::vector<std::string> rows;
  if (!runRows(db, "PRAGMA journal_mode=WAL", rows, error)) {
    error = "cannot set the journal: " + error;
    return false;
  }
  if (rows.empty() || rows.front() != "wal") {
    // Some file systems cannot share WAL memory; the rollback journal with FULL syncs is durable
    // too.
    log_.write("store: " + path_ + " keeps journal mode " + (rows.empty() ? "?" : rows.front()));
  }
  rows.clear();
  if (!runRows(db, "PRAGMA synchronous=FULL", rows, error)) return false;
  if (adopt) {
    if (!runRows(db, schema::kCreateTable, rows, error)) return false;
    // kv goes into the main file at once, so that the file alone shows it is ours: a later start
    // takes in this store's waiting commits without first copying them aside to judge them.
    rows.clear();
    std::string ignored;
    runRows(db, "PRAGMA wal_checkpoint(TRUNCATE)", rows, ignored);
  }
  return prepareAll(error);
}

void SqliteStore::disconnect() {
  for (sqlite3_stmt** statement : {&select_, &upsert_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteStore::reconnect() {
  disconnect();
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    log_.write("store: cannot open " + path_ + " again: " + (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory"));
    disconnect();
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  std::string error;
  if (!configure(false, error)) {
    log_.write("store: cannot open " + path_ + " again: " + error);
    disconnect();
    return false;
  }
  return true;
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

SqliteStore::~SqliteStore() { disconnect(); }

bool SqliteStore::connected() const {
  // A store whose connection was lost (it could not be opened again after a failed commit)
  // tries once more before each use.
  return db_ != nullptr || const_cast<SqliteStore*>(this)->reconnect();
}

void SqliteStore::logFailure(std::string_view what, std::string_view key) const {
  std::string line = "store: cannot ";
  line.append(what).append(" \"").append(key).append("\" in ").append(path_).append(": ");
  line.append(db_ != nullptr ? sqlite3_errmsg(db_) : "the store is not open");
  log_.write(line);
}

std::int32_t SqliteStore::getInt(std::string_view key, std::int32_t fallback) const {
  if (!connected()) return fallback;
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
  if (!connected()) return std::string(fallback);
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
  if (!connected()) {
    logFailure("read", key);
    return StoredKind::None;
  }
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

UpdateOutcome SqliteStore::update(const Change& change) {
  if (!connected()) {
    log_.write("store: cannot write in " + path_ + ": the store is not open");
    return UpdateOutcome::Failed;
  }
  // IMMEDIATE takes the write lock first, so a store held by another program fails here, after
  // the short write timeout, before anything is read or written; and what the change reads stays
  // what is stored until it commits.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  const int begun = sqlite3_step(begin_);
  sqlite3_reset(begin_);
  sqlite3_busy_timeout(db_, kReadBusyTimeoutMs);
  if (begun != SQLITE_DONE) {
    log_.write("store: cannot write in " + path_ + ": " + sqlite3_errmsg(db_));
    return UpdateOutcome::Failed;
  }
  WriteBatch batch;
  try {
    change(*this, batch);
  } catch (...) {
    rollback();
    throw;
  }
  if (batch.empty()) {
    // Nothing to write: the read-only transaction ends without touching the file.
    sqlite3_step(commit_);
    sqlite3_reset(commit_);
    rollback();
    return UpdateOutcome::Unchanged;
  }
  for (const WriteBatch::Write& write : batch.writes()) {
    const bool written = runWrite(write);
    if (!written || (writeHook_ && !writeHook_(write.key))) {
      if (written)
        log_.write("store: cannot write \"" + write.key + "\" in " + path_ + ": the write was refused");
      else
        logFailure("write", write.key);
      rollback();
      return UpdateOutcome::Failed;
    }
  }
  // Committed with a full sync (synchronous FULL): once this returns, every write has landed.
  const int committed = sqlite3_step(commit_);
  sqlite3_reset(commit_);
  if (committed != SQLITE_DONE) {
    logFailure("commit", batch.writes().back().key);
    rollback();
    // The failure may come after the commit reached the log (its sync failed): then it is in the
    // file and the next start would find it. Say what the file holds, not what the call said.
    if (landedAfterAll(batch)) {
      log_.write("store: the commit of \"" + batch.writes().back().key + "\" in " + path_ +
                 " reported a failure, but the file holds it: it counts as stored");
      keepCommitted(path_);
      return UpdateOutcome::Stored;
    }
    return UpdateOutcome::Failed;
  }
  // Whatever the front end does for the file to outlast the program (the page's copy in IndexedDB).
  keepCommitted(path_);
  return UpdateOutcome::Stored;
}

bool SqliteStore::landedAfterAll(const WriteBatch& batch) {
  // Opened afresh, the store reads the file as the next start would: with this connection closed
  // (and none other open), SQLite rebuilds its view from the -wal, taking in a commit that is
  // there even though its sync failed, and leaving out one that never got there whole.
  if (!reconnect()) return false;
  std::map<std::string, const WriteBatch::Write*> last;
  for (const WriteBatch::Write& write : batch.writes()) last[write.key] = &write;
  for (const auto& [key, write] : last) {
    if (const auto* number = std::get_if<std::int32_t>(&write->value)) {
      if (kindOf(key) != StoredKind::Int || getInt(key, 0) != *number) return false;
    } else {
      if (kindOf(key) != StoredKind::Text || getText(key, "") != std::get<std::string>(write->value)) return false;
    }
  }
  return true;
}

}  // namespace platform
