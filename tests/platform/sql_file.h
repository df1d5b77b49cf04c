// Store files as another program sees them: SQL run on a file directly, and every file of a directory with its bytes.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/temp_dir.h"

namespace testing_support {

// Runs `sql` on the file itself, as another program writing it would: empty when it ran, else what went wrong.
inline std::string runSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string problem;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    problem = std::string("cannot open: ") + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
  } else {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
      problem = message != nullptr ? message : "the statement failed";
    sqlite3_free(message);
  }
  sqlite3_close(db);
  return problem;
}

// Every file of the directory with its bytes.
inline std::map<std::string, std::string> filesIn(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    out[entry.path().filename().string()] = readBytes(entry.path().string());
  return out;
}

}  // namespace testing_support
