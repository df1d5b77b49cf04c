// Writes that belong together: a batch lands whole or not at all, through failures, locks and kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <string>

#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

class BatchTest : public ::testing::Test {
 protected:
  BatchTest() {
    log.toStderr(false);
    log.capture(true);
  }
  std::unique_ptr<SqliteStore> openStore() {
    auto opened = SqliteStore::open(path, log);
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error());
    return opened.ok() ? std::move(opened).value() : nullptr;
  }
  // The three keys a level tap writes, as the store holds them.
  static std::string snapshot(const KeyValueStore& s) {
    return s.getText("lastLifeUsed", "-") + "|" + s.getText("user", "-") + "|" +
           std::to_string(s.getInt("currentLevel", -1));
  }
  static WriteBatch levelTap() {
    return WriteBatch().setText("lastLifeUsed", "later").setText("user", "{\"lifes\":4}").setInt("currentLevel", 3);
  }
  void seed() {
    auto store = openStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->commit(WriteBatch().setText("lastLifeUsed", "earlier").setText("user", "{\"lifes\":5}")));
    ASSERT_TRUE(store->setInt("currentLevel", 0));
  }

  TempDir dir;
  Log log;
  std::string path = dir.file("store.db");
  const std::string before = "earlier|{\"lifes\":5}|0";
  const std::string after = "later|{\"lifes\":4}|3";
};

TEST_F(BatchTest, EveryWriteLandsInOrderAndSurvivesReopen) {
  ASSERT_NO_FATAL_FAILURE(seed());
  {
    auto store = openStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->commit(levelTap().setInt("currentLevel", 4)));  // the later write of a key wins
    EXPECT_TRUE(store->commit(WriteBatch()));
  }
  auto store = openStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(snapshot(*store), "later|{\"lifes\":4}|4");
}

// A write refused in the middle of a batch (a full disk, an I/O error) takes the whole batch
// back, whichever write it was; the store goes on working afterwards.
TEST_F(BatchTest, AFailedWriteLeavesNothingOfTheBatch) {
  ASSERT_NO_FATAL_FAILURE(seed());
  auto store = openStore();
  ASSERT_TRUE(store);
  for (const char* failing : {"lastLifeUsed", "user", "currentLevel"}) {
    SCOPED_TRACE(failing);
    store->setWriteHook([failing](std::string_view key) { return key != failing; });
    EXPECT_FALSE(store->commit(levelTap()));
    EXPECT_EQ(snapshot(*store), before);
  }
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines().back().find("currentLevel"), std::string::npos) << log.lines().back();
  store->setWriteHook(nullptr);
  EXPECT_TRUE(store->commit(levelTap()));
  EXPECT_EQ(snapshot(*store), after);
}

// A writer killed between two writes of a batch, at each place in turn: the reopened store
// holds all of the batch or none of it.
TEST_F(BatchTest, AKillBetweenWritesLeavesAllOrNone) {
  for (int killAfter = 1; killAfter <= 4; ++killAfter) {
    SCOPED_TRACE("killed after write " + std::to_string(killAfter));
    std::filesystem::remove_all(dir.path() / "kill");
    path = dir.file("kill/store.db");
    ASSERT_NO_FATAL_FAILURE(seed());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log quiet;
      quiet.toStderr(false);
      auto opened = SqliteStore::open(path, quiet);
      if (!opened.ok()) _exit(2);
      int written = 0;
      opened.value()->setWriteHook([&](std::string_view) {
        if (++written == killAfter) raise(SIGKILL);
        return true;
      });
      opened.value()->commit(levelTap());
      _exit(0);  // the fourth place is after the commit: the whole batch has landed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    auto store = openStore();
    ASSERT_TRUE(store);
    if (killAfter <= 3) {
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(snapshot(*store), before);
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      EXPECT_EQ(snapshot(*store), after);
    }
  }
}

// Another program holds the write lock: the batch fails (it does not wait for it to end),
// nothing of it lands, and once the lock is gone the same batch goes through.
TEST_F(BatchTest, AStoreLockedByAnotherProgramFailsTheBatch) {
  ASSERT_NO_FATAL_FAILURE(seed());
  auto store = openStore();
  ASSERT_TRUE(store);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  EXPECT_FALSE(store->commit(levelTap()));
  EXPECT_FALSE(store->setInt("currentLevel", 9));
  EXPECT_EQ(snapshot(*store), before) << "reads go on while another program writes";
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines().back().find("locked"), std::string::npos) << log.lines().back();

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(store->commit(levelTap()));
  EXPECT_EQ(snapshot(*store), after);
}

}  // namespace
}  // namespace platform
