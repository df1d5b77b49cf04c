// The key-value store kept in one SQLite file (table kv), one durable transaction a write.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/result.h"
#include "platform/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The store file in the user's data directory: $XDG_DATA_HOME/hexspin/store.db when that
// variable holds an absolute path, else ~/.local/share/hexspin/store.db.
std::string defaultStorePath();

class SqliteStore final : public KeyValueStore {
 public:
  // Opens or creates the store at `path` (its parent directories are made if missing). A file
  // that is not a readable store (not a database, damaged, not writable) gives an Error naming
  // the file; such a file is left exactly as it was. `log` must outlive the store.
  static Result<std::unique_ptr<SqliteStore>> open(const std::string& path, Log& log);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
  std::string getText(std::string_view key, std::string_view fallback) const override;
  bool setInt(std::string_view key, std::int32_t value) override;
  bool setText(std::string_view key, std::string_view value) override;
  StoredKind kindOf(std::string_view key) const override;

  const std::string& path() const { return path_; }

 private:
  SqliteStore(std::string path, Log& log) : path_(std::move(path)), log_(log) {}
  bool prepareAll(std::string& error);
  // Runs the upsert whose value (parameter 2) the caller has bound; logs a failure.
  bool runWrite(std::string_view key);
  void logFailure(std::string_view what, std::string_view key) const;

  std::string path_;
  Log& log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform
