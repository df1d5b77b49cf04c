// Writes on a disk that fails under the store: what a write answers is what the file holds, now
// and at the next start, also when the failure comes after the commit reached the -wal.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/faulty_disk.h"
#include "platform/log.h"
#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"

namespace {

using testing_support::FaultyDisk;

std::unique_ptr<platform::SqliteStore> openStore(const std::string& path, platform::Log& log) {
  auto opened = platform::SqliteStore::open(path, log);
  EXPECT_TRUE(opened.ok()) << opened.error();
  return opened.ok() ? std::move(opened).value() : nullptr;
}

TEST(StoreFaults, AFailedWriteAnswersWhatTheFileHoldsNowAndAtTheNextStart) {
  FaultyDisk::install();
  struct Case {
    const char* what;
    int walSyncs;   // -wal syncs that fail from the commit on (-1: all, the disk is failing)
    int walWrites;  // -wal writes that fail (a full disk)
    bool lands;
  };
  const Case cases[] = {
      // The frames are in the -wal, but closing the store checkpoints without them and removes
      // the -wal: the write is gone, and the answer says so.
      {"one sync fails", 1, 0, false},
      // The -wal cannot be synced at all: it stays, and the next opening takes the commit in.
      {"every sync fails", -1, 0, true},
      {"the disk is full", 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    platform::Log log;
    log.toStderr(false);
    log.capture(true);
    const std::string path = dir.file("store.db");
    bool answered = false;
    {
      auto store = openStore(path, log);
      ASSERT_TRUE(store);
      ASSERT_TRUE(store->setText("user", "before"));
      FaultyDisk::failWalSyncs(c.walSyncs);
      FaultyDisk::failWalWrites(c.walWrites);
      answered = store->commit(platform::WriteBatch().setText("user", "after").setInt("currentLevel", 3));
      EXPECT_EQ(answered, c.lands);
      // What the game reads now is what it was told.
      EXPECT_EQ(store->getText("user", ""), c.lands ? "after" : "before");
      EXPECT_EQ(store->getInt("currentLevel", -1), c.lands ? 3 : -1);
    }
    // The game ends on the same disk; the next start, on a disk that works again, finds the same.
    FaultyDisk::heal();
    auto again = openStore(path, log);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getText("user", ""), answered ? "after" : "before");
    EXPECT_EQ(again->getInt("currentLevel", -1), answered ? 3 : -1);
  }
}

// A change worked out inside the write lock on a disk whose syncs fail is answered in the same
// way: Stored when the file holds it, and then once, not again at a retry.
TEST(StoreFaults, AnUpdateThatLandedDespiteTheFailureIsNotMadeTwice) {
  FaultyDisk::install();
  testing_support::TempDir dir;
  platform::Log log;
  log.toStderr(false);
  log.capture(true);
  auto store = openStore(dir.file("store.db"), log);
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->setInt("lives", 2));
  const auto addOne = [](const platform::KeyValueStore& now, platform::WriteBatch& batch) {
    batch.setInt("lives", now.getInt("lives", 0) + 1);
  };
  FaultyDisk::failWalSyncs(-1);
  EXPECT_EQ(store->update(addOne), platform::UpdateOutcome::Stored);
  FaultyDisk::heal();
  EXPECT_EQ(store->getInt("lives", 0), 3);
  EXPECT_EQ(store->update(addOne), platform::UpdateOutcome::Stored);
  EXPECT_EQ(store->getInt("lives", 0), 4);
}

}  // namespace
