// Damaged and foreign store files given to the game: it does not start, says why, and leaves them byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "hexspin_process.h"
#include "platform/sql_file.h"
#include "platform/temp_dir.h"

namespace {

using testing_support::filesIn;
using testing_support::runSql;
using testing_support::TempDir;

// A store made by the game, with a page scribbled over.
bool makeDamaged(const std::string& path) {
  // runSql returns an empty string when the SQL succeeds, so any text here means a failed setup.
  // The page size is set before the first table because SQLite fixes it once the file has content;
  // the offsets below rely on 4096.
  if (!runSql(path, "PRAGMA page_size=4096; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value)").empty())
    return false;
  // 300 values of 200 bytes come to 60,000 bytes, more than fourteen pages of 4096, so the rows
  // reach well past the page that is overwritten. One transaction spares a commit per row.
  std::string rows = "BEGIN;";
  for (int i = 0; i < 300; ++i)
    rows += "INSERT INTO kv VALUES('k" + std::to_string(i) + "', '" + std::string(200, 'v') + "');";
  if (!runSql(path, rows + "COMMIT").empty()) return false;
  std::string bytes = testing_support::readBytes(path);
  if (bytes.size() < 3 * 4096) return false;
  // Bytes 4096 to 8191 are the second page. The first page keeps the SQLite header and the schema,
  // so the file is still recognised as a database and fails as malformed, not as "not a database";
  // 0xA5 is no valid b-tree page type.
  for (std::size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  testing_support::writeBytes(path, bytes);
  return true;
}

// One refused store: how to make it and the reason the game must give. Two rows have no SQL, and
// the test tells those apart by name, so renaming "a text file" means changing the test too.
struct Case {
  const char* name;
  const char* sql;   // nullptr: not made with SQL (see the test)
  const char* says;  // a piece of the one-line message on standard error
};

const Case kCases[] = {
    {"a text file", nullptr, "not a readable store: file is not a database"},
    {"a damaged store", nullptr, "not a readable store: database disk image is malformed"},
    {"another program's database (contacts.db)", "CREATE TABLE contacts(name TEXT, phone TEXT)",
     "it holds another program's tables (contacts) and no kv table"},
    {"kv without a unique key", "CREATE TABLE kv(key TEXT, value)", "its kv table has no unique key on key"},
    {"kv with other columns", "CREATE TABLE kv(name TEXT PRIMARY KEY, data)",
     "its kv table has the columns (name, data), not (key, value)"},
    {"kv as a view", "CREATE TABLE t(key TEXT PRIMARY KEY, value); CREATE VIEW kv AS SELECT * FROM t",
     "its kv is a view, not a table"},
    {"kv STRICT with integer values", "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER) STRICT",
     "its kv table refuses writes (cannot store TEXT value in INTEGER column kv.value)"},
    {"kv with a CHECK", "CREATE TABLE kv(key TEXT PRIMARY KEY, value CHECK(value IS NULL))",
     "its kv table refuses writes (CHECK constraint failed: value IS NULL)"},
    {"kv with a refusing trigger",
     "CREATE TABLE kv(key TEXT PRIMARY KEY, value); CREATE TRIGGER no BEFORE INSERT ON kv BEGIN SELECT "
     "RAISE(ABORT, 'read only'); END",
     "its kv table refuses writes (read only)"},
};

TEST(StoreFiles, DamagedAndForeignStoresStopTheStartAndStayByteForByte) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string file = dir.file("store.db");
    // The name is checked before the null test, since the text file has no SQL either. The
    // std::string makes this a comparison of characters, not of pointers.
    if (std::string(c.name) == "a text file")
      testing_support::writeBytes(file, std::string(3000, 'x'));
    else if (c.sql == nullptr)
      ASSERT_TRUE(makeDamaged(file));
    else
      ASSERT_EQ(runSql(file, c.sql), "");
    testing_support::writeBytes(dir.file("try.script"), "tap playScript\n");
    // Taken once the script is written, so that the game's run is what can make the two snapshots
    // differ.
    const auto before = filesIn(dir.path());

    const auto run = e2e::run({"--headless", "--store", file, "--script", dir.file("try.script")});
    // 2 is a store refused before the script starts; a script line that fails gives 1, as the
    // screenshot test below expects.
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.out, "") << "no script line ran";
    EXPECT_EQ(run.err, "hexspin: store " + file + ": " + c.says + "; the file is left as it was\n");
    EXPECT_EQ(filesIn(dir.path()), before) << "every byte of every file";
  }
}

// A database of another program that holds no table at all is taken on as the store.
TEST(StoreFiles, ADatabaseWithoutTablesIsAdopted) {
  TempDir dir;
  const std::string file = dir.file("empty.db");
  // Setting user_version makes SQLite write its header page, so the file is a real database with
  // an empty schema, not a file of zero bytes.
  ASSERT_EQ(runSql(file, "PRAGMA user_version = 3"), "");
  testing_support::writeBytes(dir.file("try.script"), "expect scene Menu\nprint text user\n");
  const auto run = e2e::run({"--headless", "--store", file, "--script", dir.file("try.script")});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("user=\"{\\\"id\\\":"), std::string::npos) << "the first record is made: " << run.out;
}

// A script's screenshot never lands on the store, by its name or through a link.
TEST(StoreFiles, AScreenshotIsNeverWrittenOverTheStore) {
  TempDir dir;
  const std::string file = dir.file("store.db");
  // The link is made before the store exists and dangles until the game's first run creates the
  // file.
  std::filesystem::create_symlink(file, dir.file("shot.png"));
  testing_support::writeBytes(dir.file("shots.script"), "screenshot " + file + "\n");
  testing_support::writeBytes(dir.file("link.script"), "screenshot " + dir.file("shot.png") + "\n");
  testing_support::writeBytes(dir.file("check.script"), "expect scene Menu\n");
  for (const char* script : {"shots.script", "link.script"}) {
    SCOPED_TRACE(script);
    const auto run = e2e::run({"--headless", "--store", file, "--script", dir.file(script)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("fail: line 1: screenshot: "), std::string::npos) << run.out;
    // A second start on the same file shows that the refused screenshot left a store the game can
    // read.
    const auto again = e2e::run({"--headless", "--store", file, "--script", dir.file("check.script")});
    EXPECT_EQ(again.exitCode, 0) << "the store still opens: " << again.err;
  }
}

// Another program holds the store (BEGIN IMMEDIATE in a shell): the level tap does not start the
// level with a stale "currentLevel" and a free life; the map says the progress was not saved.
TEST(StoreFiles, ALevelTapOnAStoreHeldElsewhereStaysOnTheMapAndSaysSo) {
  TempDir dir;
  const std::string file = dir.file("store.db");
  testing_support::writeBytes(dir.file("first.script"), "set int HasIntro 1\nset int currentLevel 4\n");
  // This run creates the store and ends before the lock is taken, so the later run has a stored
  // level 4 to compare with.
  ASSERT_EQ(e2e::run({"--headless", "--store", file, "--script", dir.file("first.script")}).exitCode, 0);
  testing_support::writeBytes(dir.file("tap.script"),
                              "tap playScript\nexpect scene SelectLevel\ntap ManageLevelView0\nframes 2\n"
                              "expect scene SelectLevel\nexpect shown txt\n"
                              "expect text txt \"Your progress could not be saved. Please try again.\"\n"
                              "expect int currentLevel 4\nprint text user\n");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. Other
  // connections can still read, so the game starts and shows the map, and what fails is its
  // attempt to write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto run = e2e::run({"--headless", "--store", file, "--script", dir.file("tap.script")});
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("\\\"lifes\\\":5"), std::string::npos) << "no life spent: " << run.out;
  EXPECT_NE(run.err.find("database is locked"), std::string::npos) << run.err;
}

// Files written by another program with a connection still open on them: `sql` runs on SRC in
// `dir`, and SRC with its -wal or -journal is copied to store.db while the connection still has
// them, as a crash of that program would leave them.
bool leaveOpen(TempDir& dir, const std::string& setup, const std::string& pending) {
  const std::string src = dir.file("src/x.db");
  std::filesystem::create_directories(dir.file("src"));
  sqlite3* db = nullptr;
  if (sqlite3_open(src.c_str(), &db) != SQLITE_OK) return false;
  bool ok = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, pending.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const char* suffix : {"", "-wal", "-journal"}) {
    if (!std::filesystem::exists(src + suffix)) continue;
    std::error_code ec;
    std::filesystem::copy_file(src + suffix, dir.file(std::string("store.db") + suffix), ec);
    ok = ok && !ec;
  }
  sqlite3_close(db);
  std::filesystem::remove_all(dir.file("src"));
  return ok;
}

// A foreign database whose commits still wait in its -wal, or whose -journal would be rolled
// back: refused before SQLite's recovery can touch either file, byte for byte. A store of the
// game's own with waiting commits is taken on with them.
TEST(StoreFiles, WaitingCommitsBesideAFileAreJudgedBeforeAnythingTakesThemIn) {
  struct Case {
    const char* name;
    std::string setup, pending;
    const char* says;  // nullptr: the game starts, with the waiting commit
  };
  const std::string noCheckpoint = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;";
  const Case cases[] = {
      {"another program's tables, all in its -wal", noCheckpoint,
       "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('Ann', '555')",
       "it holds another program's tables (contacts) and no kv table"},
      {"another program's table with rows in its -wal", "CREATE TABLE contacts(name TEXT, phone TEXT); " + noCheckpoint,
       "INSERT INTO contacts VALUES('Ann', '555')", "it holds another program's tables (contacts) and no kv table"},
      {"another program's hot -journal", "PRAGMA journal_mode=DELETE; CREATE TABLE contacts(name TEXT, phone TEXT)",
       "PRAGMA cache_size=1; BEGIN; INSERT INTO contacts VALUES('Ann', '" + std::string(20000, 'x') + "')",
       "it holds another program's tables (contacts) and no kv table"},
      {"the game's own store with a commit in its -wal",
       "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO kv VALUES('HasIntro', 1); " + noCheckpoint,
       "INSERT INTO kv VALUES('currentLevel', 7)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(leaveOpen(dir, c.setup, c.pending));
    const std::string file = dir.file("store.db");
    const bool waiting = std::filesystem::exists(file + "-wal") || std::filesystem::exists(file + "-journal");
    ASSERT_TRUE(waiting) << "a -wal or -journal is left beside the file";
    testing_support::writeBytes(dir.file("try.script"), "print int currentLevel\n");
    const auto before = filesIn(dir.path());

    const auto run = e2e::run({"--headless", "--store", file, "--script", dir.file("try.script")});
    if (c.says == nullptr) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.out, "currentLevel=7\nok\n");
      continue;
    }
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.err, "hexspin: store " + file + ": " + c.says + "; the file is left as it was\n");
    EXPECT_TRUE(filesIn(dir.path()) == before) << "every byte of every file, the -wal and -journal too";
  }
}

// --store naming something that is not a plain file, directly or through a link: refused before
// SQLite opens it, and nothing is made beside it.
TEST(StoreFiles, AStoreThatIsNoPlainFileIsRefusedAndNothingIsMadeBesideIt) {
  struct Case {
    const char* name;
    std::string target;
    const char* kind;
  };
  const Case cases[] = {
      {"a link to a character device", "/dev/null", "a character device"},
      {"a directory", "", "a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string file = dir.file("store.db");
    if (c.target.empty())
      std::filesystem::create_directory(file);
    else
      std::filesystem::create_symlink(c.target, file);
    testing_support::writeBytes(dir.file("try.script"), "expect scene Menu\n");
    std::vector<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      before.push_back(entry.path().filename().string());
    // SQLite follows a link: its files would go beside the device itself.
    std::vector<std::string> besideTarget;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
      if (!c.target.empty() && !std::filesystem::exists(c.target + suffix)) besideTarget.push_back(c.target + suffix);
    const auto run = e2e::run({"--headless", "--store", file, "--script", dir.file("try.script")});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.err,
              "hexspin: store " + file + ": not a regular file (" + c.kind + "); the file is left as it was\n");
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      after.push_back(entry.path().filename().string());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "no -journal, -wal or -shm beside it";
    for (const std::string& made : besideTarget) {
      EXPECT_FALSE(std::filesystem::exists(made)) << made;
      std::filesystem::remove(made);  // what a faulty build would leave, never the device's own
    }
  }
}

// A disk that takes no more bytes at launch (here the file size limit, which SQLite meets as it
// meets a full disk): the message names the disk's refusal, not a bad store, and the failed start
// leaves no -shm or other file behind.
TEST(StoreFiles, AFullDiskAtLaunchIsNamedAndLeavesNothingBehind) {
  TempDir dir;
  const std::string file = dir.file("store.db");
  testing_support::writeBytes(dir.file("first.script"), "set int HasIntro 1\n");
  ASSERT_EQ(e2e::run({"--headless", "--store", file, "--script", dir.file("first.script")}).exitCode, 0);
  testing_support::writeBytes(dir.file("try.script"), "expect scene Menu\n");
  const auto before = filesIn(dir.path());

  // Inherited by the game: no file grows past 16 KiB (a -shm needs 32 KiB), and the signal the
  // limit raises is ignored, so the write fails as on a full disk.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 16 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto run = e2e::run({"--headless", "--store", file, "--script", dir.file("try.script")});
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldSignal);

  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("hexspin: store " + file + ": the disk refused: File too large"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("not a readable store"), std::string::npos) << run.err;
  EXPECT_TRUE(filesIn(dir.path()) == before) << "no -shm left behind, the store as it was";
  EXPECT_FALSE(std::filesystem::exists(file + "-shm"));
}

}  // namespace
