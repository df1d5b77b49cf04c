// Screenshot files: only .png, never the store's files, links replaced not followed, no half-written file.
#include "app/screenshot_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

// Each test gets its own fixture, and so a fresh directory that already holds two files: the store
// and its -wal.
class ScreenshotFileTest : public ::testing::Test {
 protected:
  // The members are initialised before this body runs, so `store` is already a full path inside
  // `dir`.
  ScreenshotFileTest() {
    writeBytes(store, "the store");
    writeBytes(store + "-wal", "its journal");
  }
  // A writer that writes `bytes`, or fails having written half.
  auto writer(const std::string& bytes, bool fail = false) {
    // Captures by value, so the writer keeps its own copy of the bytes after this function
    // returns.
    return [bytes, fail](const std::string& file, std::string& error) {
      // The half is rounded down: the 13 characters of "a new picture" are cut to the 6 of "a new
      // ".
      writeBytes(file, fail ? bytes.substr(0, bytes.size() / 2) : bytes);
      if (fail) error = "the disk is full";
      return !fail;
    };
  }
  bool shoot(const std::string& path, const std::string& bytes = "PNG", bool fail = false) {
    // Without this, a message left by an earlier refusal could satisfy the check of a later one.
    error.clear();
    // All four store names are passed as protected, although only the first two exist on disk
    // here.
    return writeScreenshot(path, {store, store + "-wal", store + "-shm", store + "-journal"}, writer(bytes, fail),
                           error);
  }
  std::size_t fileCount() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
  }

  // Must stay declared before `store`, whose initialiser calls dir.file().
  TempDir dir;
  std::string store = dir.file("store.db");
  std::string error;
};

TEST_F(ScreenshotFileTest, WritesAPngAndReplacesAnOldOne) {
  const std::string shot = dir.file("menu.png");
  ASSERT_TRUE(shoot(shot, "first")) << error;
  ASSERT_TRUE(shoot(shot, "second")) << error;
  EXPECT_EQ(readBytes(shot), "second");
  // Three files are the store, its -wal and menu.png; a leftover temporary would make it four.
  EXPECT_EQ(fileCount(), 3u) << "no temporary file is left behind";
}

TEST_F(ScreenshotFileTest, RefusesWhatIsNotAPngFileAndTheStoresFiles) {
  fs::create_directory(dir.file("folder.png"));
  fs::create_symlink(store, dir.file("sneaky.png"));
  // ".png" alone is refused because a name that starts with its only dot has no extension, and
  // "shot.PNG.txt" because only the last extension counts.
  const std::pair<std::string, const char*> refused[] = {
      {store, "does not end in .png"},
      {store + "-wal", "does not end in .png"},
      {dir.file("shot.PNG.txt"), "does not end in .png"},
      {dir.file(".png"), "does not end in .png"},
      {dir.file("folder.png"), "is a directory"},
  };
  for (const auto& [path, says] : refused) {
    EXPECT_FALSE(shoot(path)) << path;
    EXPECT_NE(error.find(says), std::string::npos) << path << ": " << error;
  }
  // The store reached through a link is refused too, even under a .png name.
  EXPECT_FALSE(shoot(dir.file("sneaky.png")));
  EXPECT_NE(error.find("store"), std::string::npos) << error;
  // Checked after every refusal above, so one that reported failure but had already written would
  // show here.
  EXPECT_EQ(readBytes(store), "the store");
  EXPECT_EQ(readBytes(store + "-wal"), "its journal");
}

TEST_F(ScreenshotFileTest, ALinkIsReplacedAndItsTargetLeftAlone) {
  const std::string target = dir.file("notes.txt");
  writeBytes(target, "my notes");
  fs::create_symlink(target, dir.file("shot.png"));
  ASSERT_TRUE(shoot(dir.file("shot.png"), "picture")) << error;
  // is_symlink looks at the entry itself. Reading shot.png back would give "picture" even if the
  // write had gone through the link; this check and the target's unchanged text tell the two
  // apart.
  EXPECT_FALSE(fs::is_symlink(dir.file("shot.png")));
  EXPECT_EQ(readBytes(dir.file("shot.png")), "picture");
  EXPECT_EQ(readBytes(target), "my notes");
}

TEST_F(ScreenshotFileTest, AFailedWriteLeavesTheOldFileWhole) {
  const std::string shot = dir.file("menu.png");
  ASSERT_TRUE(shoot(shot, "the old picture"));
  EXPECT_FALSE(shoot(shot, "a new picture", /*fail=*/true));
  EXPECT_EQ(error, "the disk is full");
  EXPECT_EQ(readBytes(shot), "the old picture");
  // The half-written picture is gone too: still only the store, its -wal and the old menu.png.
  EXPECT_EQ(fileCount(), 3u);
  // This writer does not fail and sets no message, so the error comes from writeScreenshot itself,
  // which has no directory to put a file in.
  EXPECT_FALSE(shoot(dir.file("missing/menu.png")));
  EXPECT_NE(error.find("cannot make a file"), std::string::npos) << error;
}

}  // namespace
}  // namespace app
