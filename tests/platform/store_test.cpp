// The SQLite key-value store: values across reopen, defaults, strict kinds, damaged files, kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <concepts>
#include <cstdlib>
#include <thread>

#include "platform/sql_file.h"
#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

// Runs SqliteStore against real files in a temporary directory made afresh for each test, often
// writing through one store, closing it, and looking at the file again through a second store or
// plain SQLite. The fixture captures the log so that a test can assert silence. openStore turns a
// failed open into a test failure and a null pointer, which callers must assert on before use,
// while tests of refused files call SqliteStore::open themselves because the error is what they
// expect. DefaultPathTest stands apart: it touches no store, only environment variables, and puts
// them back.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    log.toStderr(false);
    log.capture(true);
  }

  // EXPECT is used because the ASSERT macros return void and cannot stand in a function with a
  // result; the caller's own ASSERT_TRUE ends the test.
  std::unique_ptr<SqliteStore> openStore(const std::string& path) {
    auto opened = SqliteStore::open(path, log);
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error());
    // The store is held by a unique_ptr, so it has to be moved out of the result; a copy would not
    // compile.
    return opened.ok() ? std::move(opened).value() : nullptr;
  }

  // Reads the first column of the first row over a separate connection, converted to text, so a
  // count of two comes back as "2". A failed open, bad SQL, no row and a NULL all give "", so
  // compare only with non-empty answers.
  static std::string rawText(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW) {
        // The text belongs to the statement and is gone after finalize, so it is copied into out
        // first.
        const unsigned char* text = sqlite3_column_text(statement, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
      }
      // Finalizing null after a failed prepare does nothing; a live statement must go before the
      // close, which would otherwise fail as busy.
      sqlite3_finalize(statement);
    }
    // Runs after a failed open too, since SQLite usually hands back a handle even then.
    sqlite3_close(db);
    return out;
  }

  TempDir dir;
  Log log;
  // Must stay declared after dir: members are initialised in declaration order, and this one asks
  // dir for its path.
  std::string path = dir.file("store.db");
};

TEST_F(StoreTest, KeepsIntegersAndTextsAcrossReopen) {
  // The length is given because the one-argument constructor would stop at the NUL and keep only
  // "a".
  const std::string withNul("a\0b", 3);
  {
    // This store lives in an inner scope so that it is closed before the second open; the reads
    // below then come from the file.
    auto store = openStore(path);
    ASSERT_TRUE(store);
    for (auto [key, value] : {std::pair{"zero", 0}, {"one", 1}, {"low", INT_MIN}, {"high", INT_MAX}}) {
      EXPECT_TRUE(store->setInt(key, value));
    }
    EXPECT_TRUE(store->setText("json", R"({"id":"x","lifes":5})"));
    EXPECT_TRUE(store->setText("digits", "42"));
    EXPECT_TRUE(store->setText("unicode", "Zoë 😀"));
    EXPECT_TRUE(store->setText("nul", withNul));
    // A default string_view has a null data pointer, which SQLite would bind as NULL if passed on
    // unchanged; the read of "empty" below shows that a text was stored.
    EXPECT_TRUE(store->setText("empty", std::string_view{}));
    EXPECT_TRUE(store->setInt("", 7));
    EXPECT_TRUE(store->setInt("overwritten", 1));
    EXPECT_TRUE(store->setInt("overwritten", 2));
  }
  auto store = openStore(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("zero", -1), 0);
  EXPECT_EQ(store->getInt("one", -1), 1);
  EXPECT_EQ(store->getInt("low", 0), INT_MIN);
  EXPECT_EQ(store->getInt("high", 0), INT_MAX);
  EXPECT_EQ(store->getText("json", ""), R"({"id":"x","lifes":5})");
  EXPECT_EQ(store->getText("digits", ""), "42");
  EXPECT_EQ(store->getInt("digits", -1), -1) << "a text that looks like a number stays a text";
  EXPECT_EQ(store->getText("unicode", ""), "Zoë 😀");
  EXPECT_EQ(store->getText("nul", ""), withNul);
  EXPECT_EQ(store->getText("empty", "fallback"), "") << "an empty text is a text, not an absence";
  EXPECT_TRUE(store->has("empty"));
  EXPECT_EQ(store->getInt("", 0), 7);
  EXPECT_EQ(store->getInt("overwritten", 0), 2);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreTest, AbsentKeyGivesTheDefault) {
  auto store = openStore(path);
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->has("SoundOn"));
  EXPECT_EQ(store->getInt("SoundOn", 1), 1);
  EXPECT_EQ(store->getText("user", "NONE"), "NONE");
  // Differs from "SoundOn" only in case. A case-blind lookup would now find 0 instead of falling
  // back to 1.
  store->setInt("soundon", 0);
  EXPECT_EQ(store->getInt("SoundOn", 1), 1) << "keys are case-sensitive";
}

TEST_F(StoreTest, KeyOfTheOtherKindGivesTheDefault) {
  auto store = openStore(path);
  ASSERT_TRUE(store);
  store->setInt("n", 3);
  store->setText("t", "7");
  EXPECT_EQ(store->getText("n", "fallback"), "fallback");
  EXPECT_EQ(store->getInt("t", -5), -5);
  // A later write of the other kind replaces the kind too.
  store->setText("n", "now text");
  EXPECT_EQ(store->getInt("n", -5), -5);
  EXPECT_EQ(store->getText("n", ""), "now text");
}

// Typed keys: a read takes its kind and default from the key, and has() asks for a value of that kind.
constexpr Key<std::int32_t> kCount{"count", 4};
constexpr Key<std::string> kName{"name", "nobody"};

// Turns "does this call compile" into a bool, so the static_asserts below can demand that a wrong
// pairing of key and value is rejected without breaking the build.
template <typename K, typename V>
concept Settable = requires(KeyValueStore& s, K k, V v) {
  s.set(k, v);
};
// same_as wants the exact type: a get that returned a reference or something merely convertible to
// V would not satisfy it.
template <typename K, typename V>
concept ReadsAs = requires(const KeyValueStore& s, K k) {
  { s.get(k) } -> std::same_as<V>;
};
template <typename K>
concept ReadsWithADefault = requires(const KeyValueStore& s, K k) {
  s.get(k, 0);
};
static_assert(ReadsAs<Key<std::int32_t>, std::int32_t> && ReadsAs<Key<std::string>, std::string>);
static_assert(Settable<Key<std::int32_t>, int> && Settable<Key<std::string>, const char*>);
static_assert(!Settable<Key<std::string>, int>, "an integer cannot be written under a text key");
static_assert(!Settable<Key<std::int32_t>, const char*>, "a text cannot be written under an integer key");
static_assert(!ReadsWithADefault<Key<std::int32_t>>, "the default is the key's own");
static_assert(!std::is_convertible_v<std::string, std::int32_t>, "get(text key) does not read as an int");

TEST_F(StoreTest, TypedKeysReadTheirOwnDefaultAndKind) {
  auto store = openStore(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->get(kCount), 4);
  EXPECT_EQ(store->get(kName), "nobody");
  // withDefault changes what an absent key reads as, not the name looked up, and the has checks
  // below confirm that reading a default stores nothing.
  EXPECT_EQ(store->get(kName.withDefault("NONE")), "NONE") << "another default for the same stored key";
  EXPECT_FALSE(store->has(kCount));
  EXPECT_FALSE(store->has(kName));

  // Both values are empty-looking and differ from the defaults 4 and "nobody", so a presence test
  // based on the value, or a read that took them for absent, would show up.
  ASSERT_TRUE(store->set(kCount, 0));
  ASSERT_TRUE(store->set(kName, ""));
  EXPECT_TRUE(store->has(kCount)) << "a stored 0 is present";
  EXPECT_TRUE(store->has(kName)) << "a stored empty text is present";
  EXPECT_EQ(store->get(kCount), 0);
  EXPECT_EQ(store->get(kName), "");
  EXPECT_EQ(store->getInt("count", -1), 0) << "a typed key is the stored name itself";

  // The other kind under a key's name is not that key's value.
  ASSERT_TRUE(store->setText("count", "12"));
  ASSERT_TRUE(store->setInt("name", 12));
  EXPECT_FALSE(store->has(kCount));
  EXPECT_FALSE(store->has(kName));
  EXPECT_TRUE(store->has("count"));
  EXPECT_TRUE(store->has("name"));
  EXPECT_EQ(store->get(kCount), 4);
  EXPECT_EQ(store->get(kName), "nobody");
}

TEST_F(StoreTest, StoresIntegersAsIntegerAndTextsAsTextInOneTable) {
  {
    auto store = openStore(path);
    ASSERT_TRUE(store);
    store->setInt("n", 12);
    store->setText("t", "12");
    // Asked while the store is still open. WAL mode is recorded in the file, so this second
    // connection sees it without setting it.
    EXPECT_EQ(rawText(path, "PRAGMA journal_mode"), "wal");
  }
  EXPECT_EQ(rawText(path, "SELECT typeof(value) FROM kv WHERE key = 'n'"), "integer");
  EXPECT_EQ(rawText(path, "SELECT typeof(value) FROM kv WHERE key = 't'"), "text");
  EXPECT_EQ(rawText(path, "SELECT count(*) FROM kv"), "2");
}

TEST_F(StoreTest, ValuesThisStoreCannotHoldReadAsTheDefault) {
  { ASSERT_TRUE(openStore(path)); }
  // Plain SQL plants what setInt and setText cannot write. A careless cast to 32 bits would read
  // 'big' (2^32) as 0, 'small' as 2147483647 and 'real' as 1; each must give the default instead.
  EXPECT_EQ(testing_support::runSql(path,
                                    "INSERT INTO kv VALUES('big', 4294967296), ('small', -2147483649), ('real', 1.5),"
                                    " ('blob', x'6869'), ('null', NULL), ('edge', 2147483647)"),
            "");
  auto store = openStore(path);
  ASSERT_TRUE(store);
  for (const char* key : {"big", "small", "real", "blob", "null"}) {
    EXPECT_EQ(store->getInt(key, -9), -9) << key;
    EXPECT_EQ(store->getText(key, "d"), "d") << key;
    // The row exists, so the untyped has() is true, yet it is neither an integer in range nor a
    // text, so both typed forms are false.
    EXPECT_EQ(store->kindOf(key), StoredKind::Other) << key;
    EXPECT_TRUE(store->has(key)) << key;
    EXPECT_FALSE(store->has(Key<std::int32_t>{key})) << key;
    EXPECT_FALSE(store->has(Key<std::string>{key})) << key;
  }
  EXPECT_EQ(store->getInt("edge", 0), INT_MAX);
  EXPECT_TRUE(store->has(Key<std::int32_t>{"edge"}));
}

TEST_F(StoreTest, KeySpelledAsSqlIsOnlyAKey) {
  auto store = openStore(path);
  ASSERT_TRUE(store);
  // Pasted into a statement, the quote would end the literal and the rest would drop the table.
  // The later write of "after" shows that kv is still there.
  const std::string key = "x'); DROP TABLE kv; --";
  EXPECT_TRUE(store->setText(key, "v'\"; --"));
  EXPECT_EQ(store->getText(key, ""), "v'\"; --");
  EXPECT_TRUE(store->setInt("after", 1));
  EXPECT_EQ(store->getInt("after", 0), 1);
}

TEST_F(StoreTest, CreatesMissingParentDirectories) {
  const std::string nested = dir.file("a/b/c/store.db");
  auto store = openStore(nested);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->setInt("k", 1));
  EXPECT_TRUE(std::filesystem::exists(nested));
}

TEST_F(StoreTest, NotADatabaseIsReportedAndLeftUntouched) {
  std::string bytes;
  // Makes 9000 bytes, well beyond SQLite's 100-byte header, so the file is judged by its content
  // and not by being too short.
  for (int i = 0; i < 200; ++i) bytes += "these are the player's notes, not a database\n";
  testing_support::writeBytes(path, bytes);

  auto opened = SqliteStore::open(path, log);
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().find(path), std::string::npos) << opened.error();
  EXPECT_EQ(testing_support::readBytes(path), bytes);
  std::vector<std::string> files;
  // Lists the directory to catch a journal or WAL file left beside the notes by the refused open.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"store.db"});
}

TEST_F(StoreTest, DamagedDatabaseIsReportedAndLeftUntouched) {
  {
    auto store = openStore(path);
    ASSERT_TRUE(store);
    // About 100 kB of values, enough to spread the table over many pages.
    for (int i = 0; i < 500; ++i) store->setText("key" + std::to_string(i), std::string(200, 'v'));
  }
  // Read only after the store is closed, when SQLite has normally moved the WAL's content into the
  // main file.
  std::string bytes = testing_support::readBytes(path);
  ASSERT_GT(bytes.size(), 4 * 4096u);
  // Scribble over the second page, the table's first b-tree page.
  for (std::size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  // Page one keeps its valid header, so the file still passes for a database; the damage shows
  // only when the table's own pages are read.
  testing_support::writeBytes(path, bytes);

  auto opened = SqliteStore::open(path, log);
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().find(path), std::string::npos) << opened.error();
  EXPECT_EQ(testing_support::readBytes(path), bytes);
}

TEST_F(StoreTest, UnopenablePathsAreReportedByName) {
  // A plain file where a directory would be needed, so no parent can be created for the path below
  // it.
  testing_support::writeBytes(dir.file("plain"), "x");
  const std::string underFile = dir.file("plain/store.db");
  const std::string isDirectory = dir.path().string();
  for (const std::string& bad : {underFile, isDirectory}) {
    auto opened = SqliteStore::open(bad, log);
    ASSERT_FALSE(opened.ok()) << bad;
    EXPECT_NE(opened.error().find(bad), std::string::npos) << opened.error();
  }
  EXPECT_EQ(testing_support::readBytes(dir.file("plain")), "x");
}

TEST_F(StoreTest, ReadOnlyFileIsReported) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through file permissions";
  { ASSERT_TRUE(openStore(path)); }
  // Replaces all permission bits, leaving only the owner's read. TempDir can still delete the
  // file, as that depends on the directory's permissions.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  auto opened = SqliteStore::open(path, log);
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().find(path), std::string::npos) << opened.error();
}

// A child writes increasing integers, one committed transaction each, and reports every
// committed value through a pipe; it is killed mid-stream. The reopened file must be intact and
// hold the last reported value or the one after it (committed but not yet reported).
TEST_F(StoreTest, SurvivesAKillDuringWrites) {
  // Created before the fork so that both processes share it.
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    Log childLog;
    childLog.toStderr(false);
    auto opened = SqliteStore::open(path, childLog);
    // _exit skips destructors, so the child cannot remove the temporary directory the parent still
    // needs. Each exit code names the step that failed.
    if (!opened.ok()) _exit(2);
    for (std::int32_t i = 1; i < INT_MAX; ++i) {
      // The report follows the successful write, so the pipe never runs ahead of the store. If the
      // pipe fills up, the child blocks with one value stored but unreported.
      if (!opened.value()->setInt("counter", i)) _exit(3);
      if (write(report[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    _exit(0);
  }
  // Without this the parent would itself hold a write end, and the draining loop below would wait
  // forever instead of seeing end of file.
  close(report[1]);
  std::int32_t last = 0;
  // Blocks until the first value is stored, so the kill cannot land while the store is being
  // opened. A child that gave up early yields a short read and fails here.
  ASSERT_EQ(read(report[0], &last, sizeof last), static_cast<ssize_t>(sizeof last))
      << "the writer never committed a value";
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  // The child must be gone before its last value is judged and the file reopened.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with status " << status;
  // Values already in the pipe outlive the writer. Draining them leaves the newest in last, and
  // the loop ends at end of file.
  std::int32_t value = 0;
  while (read(report[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
  close(report[0]);

  EXPECT_EQ(rawText(path, "PRAGMA integrity_check"), "ok");
  auto store = openStore(path);
  ASSERT_TRUE(store);
  const std::int32_t stored = store->getInt("counter", -1);
  // With 100 as the last report, 100 or 101 is right; 99 would be a lost commit.
  EXPECT_GE(stored, last);
  EXPECT_LE(stored, last + 1);
}

class DefaultPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    save("XDG_DATA_HOME", xdg_, hadXdg_);
    save("HOME", home_, hadHome_);
  }
  void TearDown() override {
    restore("XDG_DATA_HOME", xdg_, hadXdg_);
    restore("HOME", home_, hadHome_);
  }

 private:
  // Copies the value, since a later setenv may invalidate getenv's pointer, and notes separately
  // whether the variable existed.
  static void save(const char* name, std::string& value, bool& had) {
    const char* current = std::getenv(name);
    had = current != nullptr;
    value = had ? current : "";
  }
  // An unset variable is unset again instead of being set to "", which code reading the
  // environment can tell apart.
  static void restore(const char* name, const std::string& value, bool had) {
    if (had) {
      setenv(name, value.c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::string xdg_, home_;
  bool hadXdg_ = false, hadHome_ = false;
};

TEST_F(DefaultPathTest, UsesXdgDataHomeElseHome) {
  // HOME stays set throughout, so each fallback below has one expected result: a relative, empty
  // or missing XDG_DATA_HOME all lead to it.
  setenv("HOME", "/home/ana", 1);
  setenv("XDG_DATA_HOME", "/data/ana", 1);
  EXPECT_EQ(defaultStorePath(), "/data/ana/hexspin/store.db");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(defaultStorePath(), "/home/ana/.local/share/hexspin/store.db");
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(defaultStorePath(), "/home/ana/.local/share/hexspin/store.db");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultStorePath(), "/home/ana/.local/share/hexspin/store.db");
}

}  // namespace
}  // namespace platform
