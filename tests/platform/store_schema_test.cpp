// Foreign and refused store files: what is adopted, what is refused, and that refused files stay byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/sql_file.h"
#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

using testing_support::filesIn;
using testing_support::runSql;
using testing_support::TempDir;

struct Refused {
  const char* name;
  const char* sql;
  const char* says;  // a piece of the message
};

// Files that are not a store this game can keep its keys in. Each is refused before anything
// in it changes: the journal mode, the header, the tables.
const Refused kRefused[] = {
    {"another program's database",
     "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('Ana', '1')",
     "another program's tables (contacts) and no kv table"},
    {"kv without a unique key", "CREATE TABLE kv(key TEXT, value)", "no unique key on key"},
    {"kv with a key unique only with the value", "CREATE TABLE kv(key TEXT, value, PRIMARY KEY(key, value))",
     "no unique key on key"},
    {"kv unique only in part", "CREATE TABLE kv(key TEXT, value); CREATE UNIQUE INDEX k ON kv(key) WHERE key > 'm'",
     "no unique key on key"},
    {"kv with other columns", "CREATE TABLE kv(name TEXT PRIMARY KEY, data)", "the columns (name, data)"},
    {"kv with a column more", "CREATE TABLE kv(key TEXT PRIMARY KEY, value, stamp)", "the columns (key, value, stamp)"},
    {"kv as a view", "CREATE TABLE t(key TEXT PRIMARY KEY, value); CREATE VIEW kv AS SELECT * FROM t", "kv is a view"},
    {"kv STRICT with integer values", "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER) STRICT", "refuses writes"},
    {"kv with a CHECK", "CREATE TABLE kv(key TEXT PRIMARY KEY, value CHECK(value IS NULL))", "refuses writes"},
    {"kv with a trigger",
     "CREATE TABLE kv(key TEXT PRIMARY KEY, value); CREATE TRIGGER no BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, "
     "'read only'); END",
     "refuses writes (read only)"},
    {"kv with an update trigger",
     "CREATE TABLE kv(key TEXT PRIMARY KEY, value); CREATE TRIGGER no BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, "
     "'frozen'); END",
     "refuses writes (frozen)"},
};

TEST(StoreSchema, ForeignOrRefusingFilesAreRefusedAndLeftByteForByte) {
  for (const Refused& c : kRefused) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("store.db");
    ASSERT_EQ(runSql(path, c.sql), "");
    const auto before = filesIn(dir.path());
    Log log;
    log.toStderr(false);
    auto opened = SqliteStore::open(path, log);
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.error().find(path), std::string::npos) << opened.error();
    EXPECT_NE(opened.error().find(c.says), std::string::npos) << opened.error();
    EXPECT_NE(opened.error().find("left as it was"), std::string::npos) << opened.error();
    EXPECT_EQ(filesIn(dir.path()), before) << "every file, its header (bytes 18-20, 28, 96) and journal included";
  }
}

// A database with no tables is taken on: kv is made and the journal switched. A kv of the right
// shape is kept, whichever way its key is made unique, with its rows.
TEST(StoreSchema, EmptyDatabasesAreAdoptedAndKvOfTheRightShapeKept) {
  const std::pair<const char*, const char*> kept[] = {
      {"empty file", ""},
      {"database without tables", "PRAGMA user_version = 7"},
      {"kv by a unique index", "CREATE TABLE kv(value, key TEXT); CREATE UNIQUE INDEX k ON kv(key)"},
      {"kv in capitals", "CREATE TABLE KV(Key TEXT PRIMARY KEY, Value)"},
      {"kv without rowid", "CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID"},
  };
  for (const auto& [name, sql] : kept) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string path = dir.file("store.db");
    if (sql[0] == '\0')
      testing_support::writeBytes(path, "");
    else
      ASSERT_EQ(runSql(path, sql), "");
    Log log;
    log.toStderr(false);
    {
      auto opened = SqliteStore::open(path, log);
      ASSERT_TRUE(opened.ok()) << opened.error();
      EXPECT_TRUE(opened.value()->setText("user", "{}"));
      EXPECT_TRUE(opened.value()->setText("user", "{\"lifes\":5}"));
      EXPECT_FALSE(opened.value()->has("hexspin write test")) << "the start-up write test leaves nothing behind";
    }
    auto reopened = SqliteStore::open(path, log);
    ASSERT_TRUE(reopened.ok()) << reopened.error();
    EXPECT_EQ(reopened.value()->getText("user", ""), "{\"lifes\":5}");
  }
}

}  // namespace
}  // namespace platform
