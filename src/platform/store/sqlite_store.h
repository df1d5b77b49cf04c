// The key-value store kept in one SQLite file (table kv), one durable transaction a write or batch.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/result.h"
#include "platform/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The store file in the user's data directory: $XDG_DATA_HOME/hexspin/store.db when that
// variable holds an absolute path, else ~/.local/share/hexspin/store.db.
std::string defaultStorePath();

// The files SQLite keeps beside the store: the file itself, its -wal, -shm and -journal.
std::vector<std::string> storeFiles(const std::string& path);

class SqliteStore final : public KeyValueStore {
 public:
  // Opens or creates the store at `path` (its parent directories are made if missing). Nothing
  // in the file changes until it has been read whole and found to be ours: a database with no
  // tables is adopted; anything else (not a regular file, not a database, damaged, not writable,
  // another program's tables without kv, a kv of another shape, a kv that refuses writes) gives an
  // Error naming the file, and the file is left exactly as it was. A database with commits still
  // waiting in its -wal or -journal is judged by what it would hold once they are taken in, on a
  // private copy, before SQLite runs its recovery on the file itself. `log` must outlive the store.
  static Result<std::unique_ptr<SqliteStore>> open(const std::string& path, Log& log);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
  std::string getText(std::string_view key, std::string_view fallback) const override;
  StoredKind kindOf(std::string_view key) const override;
  // BEGIN IMMEDIATE, the change, its writes, COMMIT. A commit that reports a failure is settled by
  // what the file holds: the store is opened afresh (as the next start would open it) and the
  // writes read back; when they are all there they landed, and the update counts as stored.
  UpdateOutcome update(const Change& change) override;

  const std::string& path() const { return path_; }

  // For tests: called after each write of a transaction has run, before the commit. Returning
  // false fails the transaction there, as a full disk would: it is rolled back, nothing lands.
  // A test that kills the process from here sees what a crash between two writes leaves.
  using WriteHook = std::function<bool(std::string_view key)>;
  void setWriteHook(WriteHook hook) { writeHook_ = std::move(hook); }

 private:
  SqliteStore(std::string path, Log& log) : path_(std::move(path)), log_(log) {}
  static Result<std::unique_ptr<SqliteStore>> openChecked(const std::string& path, Log& log);
  // Sets WAL with full syncs on the open connection (making kv when `adopt`), prepares the statements.
  bool configure(bool adopt, std::string& error);
  // Closes the connection and opens the file again; false (and logged) when it would not open.
  bool reconnect();
  void disconnect();
  bool connected() const;
  bool prepareAll(std::string& error);
  // Steps the upsert with the key and value of `write` bound.
  bool runWrite(const WriteBatch::Write& write);
  void rollback();
  void logFailure(std::string_view what, std::string_view key) const;
  // After a commit that reported a failure: true when every write of `batch` is in the file.
  bool landedAfterAll(const WriteBatch& batch);

  std::string path_;
  Log& log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  WriteHook writeHook_;
};

}  // namespace platform
