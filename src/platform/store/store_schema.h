// The checks a store file passes before anything in it changes: what it holds and whether kv takes writes.
#pragma once

#include <string>

struct sqlite3;

namespace platform::schema {

// The table the store keeps its keys in, as this store makes it.
inline constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value)";

enum class Verdict {
  Adopt,   // a database with no tables at all (a new file included): kv is to be made
  Ours,    // kv is there, a table of two columns key and value, unique by key
  Refuse,  // anything else; `why` says what was found
};

struct Finding {
  Verdict verdict = Verdict::Refuse;
  std::string why;
};

// Reads the schema only; changes nothing.
Finding inspect(sqlite3* db);

enum class WriteTest {
  Passed,
  Busy,     // another program holds the write lock: the test could not run
  Refused,  // kv refuses a write (a STRICT type, a CHECK, a trigger...); `error` says how
};

// Writes a probe integer and then a probe text over it in kv, inside a transaction that is
// rolled back: nothing reaches the file.
WriteTest testWrites(sqlite3* db, std::string& error);

}  // namespace platform::schema
