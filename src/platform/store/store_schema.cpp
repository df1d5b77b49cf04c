// What a store file holds, read from its schema before the store changes anything in it.
#include "platform/store/store_schema.h"

#include <sqlite3.h>

#include <cctype>
#include <vector>

namespace platform::schema {
namespace {

// Decides from a database's own schema whether the store may use it, then proves that its kv table
// takes writes. inspect lists the objects in the file, finds kv among them, and checks its columns
// and its unique key; each query goes through eachRow, and failures come back as text. testWrites
// is a separate step that needs a kv of the right shape, so SqliteStore::open calls it only after
// the verdict Ours. Names are compared in lower case because SQLite ignores ASCII case in them.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A NULL column reads as "", for example the name index_info gives for an indexed expression,
// which therefore never matches "key".
std::string column(sqlite3_stmt* statement, int i) {
  const unsigned char* text = sqlite3_column_text(statement, i);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// Runs `sql` and hands each row to `row`; false (with SQLite's message) when it failed.
template <typename Row>
bool eachRow(sqlite3* db, const std::string& sql, Row row, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return false;
  }
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
  // Rows before the failure have already been handed over, so a caller must not use what it
  // collected when this returns false.
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

// SQL text quoted as an identifier, for the PRAGMAs that take a table or index name.
std::string identifier(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    // A quote inside the name is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// True when kv has a unique key on its key column alone: a primary key or a full unique index.
bool uniqueByKey(sqlite3* db, const std::string& table, bool keyIsPrimary, std::string& error) {
  // An INTEGER PRIMARY KEY has no entry in index_list, so the primary key has to be settled before
  // the indexes are searched.
  if (keyIsPrimary) return true;
  std::vector<std::string> unique;
  if (!eachRow(
          db, "PRAGMA index_list(" + identifier(table) + ")",
          [&](sqlite3_stmt* s) {
            // Column 2 is the unique flag and column 4 the partial flag. A partial index covers
            // only some rows, so the upsert's ON CONFLICT(key) could not rely on it.
            if (sqlite3_column_int(s, 2) == 1 && sqlite3_column_int(s, 4) == 0) unique.push_back(column(s, 1));
          },
          error))
    return false;
  for (const std::string& index : unique) {
    std::vector<std::string> columns;
    if (!eachRow(
            db, "PRAGMA index_info(" + identifier(index) + ")",
            [&](sqlite3_stmt* s) { columns.push_back(lower(column(s, 2))); }, error))
      return false;
    // The whole list must match: a unique index on (key, value) gives two names and would still
    // allow one key twice.
    if (columns == std::vector<std::string>{"key"}) return true;
  }
  return false;
}

}  // namespace

Finding inspect(sqlite3* db) {
  struct Object {
    std::string type, name;
  };
  std::vector<Object> objects;
  std::string error;
  // The underscore is a LIKE wildcard, hence the escape. Views, indexes and triggers count too, so
  // a file holding just a view is not adopted.
  if (!eachRow(
          db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
          [&](sqlite3_stmt* s) {
            objects.push_back({column(s, 0), column(s, 1)});
          },
          error))
    return {Verdict::Refuse, "cannot read its tables: " + error};
  if (objects.empty()) return {Verdict::Adopt, {}};

  // Points into `objects`, which must not grow from here on.
  const Object* kv = nullptr;
  for (const Object& o : objects)
    if (lower(o.name) == "kv" && kv == nullptr) kv = &o;
  if (kv == nullptr) {
    std::string names;
    for (const Object& o : objects) {
      if (o.type != "table") continue;
      names += (names.empty() ? "" : ", ") + o.name;
    }
    return {Verdict::Refuse,
            "it holds another program's tables (" + (names.empty() ? "no tables" : names) + ") and no kv table"};
  }
  if (kv->type != "table") return {Verdict::Refuse, "its kv is a " + kv->type + ", not a table"};

  // Every column, hidden and generated ones included.
  std::vector<std::string> names;
  bool keyIsPrimary = false, otherPrimary = false;
  if (!eachRow(
          db, "PRAGMA table_xinfo(" + identifier(kv->name) + ")",
          [&](sqlite3_stmt* s) {
            const std::string name = lower(column(s, 1));
            names.push_back(name);
            // Zero outside the primary key, otherwise the column's position in it, counted from 1.
            const int pk = sqlite3_column_int(s, 5);
            if (pk != 0) (name == "key" ? keyIsPrimary : otherPrimary) = true;
          },
          error))
    return {Verdict::Refuse, "cannot read its kv table: " + error};
  // Either order will do, since the store's statements name their columns.
  const bool twoColumns =
      names.size() == 2 && ((names[0] == "key" && names[1] == "value") || (names[0] == "value" && names[1] == "key"));
  if (!twoColumns) {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return {Verdict::Refuse, "its kv table has the columns (" + list + "), not (key, value)"};
  }
  // PRIMARY KEY(key, value) sets both flags, yet lets one key occur with two values; kv then needs
  // a unique index on key alone.
  if (otherPrimary) keyIsPrimary = false;
  if (!uniqueByKey(db, kv->name, keyIsPrimary, error)) {
    // An empty `error` means the queries ran and found no such key.
    return {Verdict::Refuse, error.empty() ? "its kv table has no unique key on key" : "cannot read kv: " + error};
  }
  return {Verdict::Ours, {}};
}

WriteTest testWrites(sqlite3* db, std::string& error) {
  const int begun = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (begun != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    // The low byte is the primary code, so an extended code such as 517 (2 * 256 + 5) still counts
    // as SQLITE_BUSY, 5.
    return (begun & 0xff) == SQLITE_BUSY ? WriteTest::Busy : WriteTest::Refused;
  }
  // Both kinds the store writes, the second one over the first, so that update rules run too.
  constexpr const char* kProbe =
      "INSERT INTO kv(key, value) VALUES('hexspin write test', 1) ON CONFLICT(key) DO UPDATE SET value = "
      "excluded.value;"
      "INSERT INTO kv(key, value) VALUES('hexspin write test', 'text') ON CONFLICT(key) DO UPDATE SET value = "
      "excluded.value;";
  char* message = nullptr;
  const int rc = sqlite3_exec(db, kProbe, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) error = message != nullptr ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  // Runs after success as well, which is what removes the probe row. A failed statement may
  // already have ended the transaction, and then there is nothing to roll back.
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return WriteTest::Passed;
  return (rc & 0xff) == SQLITE_BUSY ? WriteTest::Busy : WriteTest::Refused;
}

}  // namespace platform::schema
