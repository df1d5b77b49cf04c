// Images kept in files between runs: read back only when every check passes, drawn afresh
// otherwise, and nothing lost when the folder cannot be written.
#include "platform/engine/image_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/images.h"
#include "platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

// A picture whose pixels depend on its size and a seed, so two of them differ everywhere.
engine::Pixmap picture(int width, int height, int seed) {
  engine::Pixmap p(width, height);
  // Pictures of one size with seeds 1 and 2 differ by 17 in every byte, modulo 256, so a mix-up
  // shows wherever one looks.
  for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<std::uint8_t>(i * 31 + seed * 17 + i / 5);
  return p;
}

// A recipe that counts how often it is drawn.
struct Recipe {
  int width = 6, height = 4, seed = 1;
  // Copies of a recipe share this counter, including the copy inside the function that a bank
  // keeps, so a test reads draws made by any run.
  std::shared_ptr<int> drawn = std::make_shared<int>(0);
  std::function<engine::Pixmap()> make() const {
    return [*this] {
      ++*drawn;
      return picture(width, height, seed);
    };
  }
};

// A bank reading and writing the cache in `root`, as a run of the game does.
struct GameRun {
  std::shared_ptr<engine::ImageCache> cache;
  engine::ImageBank bank;
  GameRun(const fs::path& root, const std::string& version)
      : cache(std::make_shared<engine::ImageCache>(root, version)) {
    bank.setStore(cache);
  }
  engine::Pixmap show(const std::string& name, const Recipe& recipe) {
    // Keep::AcrossRuns is what sends the image to the store; named without it, an image gets no
    // file.
    const engine::ImageId id = bank.get(name, recipe.make(), engine::ImageBank::Keep::AcrossRuns);
    // Copied out, because callers use show() on a temporary GameRun whose bank is gone by the time
    // they look at the picture.
    engine::Pixmap p = bank.pixmap(id);
    bank.waitForBackground();  // the file is written
    return p;
  }
};

TEST(ImageCache, ALaterRunReadsWhatAnEarlierOneDrew) {
  TempDir dir;
  Recipe recipe;
  // The GameRun ends with this statement, and its bank with it. The next run starts with nothing
  // in memory, so only the file can keep the count at 1.
  const engine::Pixmap first = GameRun(dir.path(), "v1").show("backdrop-1.5", recipe);
  EXPECT_EQ(*recipe.drawn, 1);
  ASSERT_TRUE(fs::exists(engine::ImageCache(dir.path(), "v1").fileFor("backdrop-1.5")));

  const engine::Pixmap second = GameRun(dir.path(), "v1").show("backdrop-1.5", recipe);
  EXPECT_EQ(*recipe.drawn, 1) << "read back, not drawn again";
  EXPECT_EQ(second.width, 6);
  EXPECT_EQ(second.height, 4);
  EXPECT_TRUE(second.rgba == first.rgba);
}

TEST(ImageCache, ImagesForThisRunOnlyStayOutOfIt) {
  TempDir dir;
  GameRun run(dir.path(), "v1");
  Recipe recipe;
  run.bank.pixmap(run.bank.get("label", recipe.make()));
  run.bank.waitForBackground();
  EXPECT_FALSE(fs::exists(run.cache->fileFor("label")));
}

TEST(ImageCache, NothingIsWrittenWhileTheBackgroundIsHeld) {
  TempDir dir;
  GameRun run(dir.path(), "v1");
  run.bank.holdBackground();
  Recipe recipe;
  run.bank.pixmap(run.bank.get("backdrop-1.5", recipe.make(), engine::ImageBank::Keep::AcrossRuns));
  // This returns although the write is still pending, since the background is held. The file
  // appears only after the release and the second wait.
  run.bank.waitForBackground();
  EXPECT_FALSE(fs::exists(run.cache->fileFor("backdrop-1.5"))) << "the first frame does not wait for the disk";
  run.bank.releaseBackground();
  run.bank.waitForBackground();
  EXPECT_TRUE(run.cache->load("backdrop-1.5"));
}

// Every way a kept file can be wrong: each is redrawn (the picture equals a fresh draw) and the
// redrawn picture is kept in its place.
TEST(ImageCache, AFileThatFailsAnyCheckIsDrawnAgainAndReplaced) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& file, const fs::path& root)> spoil;
  };
  // A byte changed: counted from the start, or from the end when negative.
  const auto flipByte = [](long at) {
    // Negative positions count from the end: -1 in a file of 100 bytes is index 99, the last one.
    return [at](const fs::path& file, const fs::path&) {
      std::string bytes = readBytes(file);
      const std::size_t i = at >= 0 ? static_cast<std::size_t>(at) : bytes.size() - static_cast<std::size_t>(-at);
      // Flipping one bit changes the byte whatever it held, which writing a fixed value would not
      // ensure.
      bytes[i] = static_cast<char>(bytes[i] ^ 0x40);
      writeBytes(file, bytes);
    };
  };
  // The first pixel's place depends on the strings used: 40 bytes of header, 2 for "v1" and 12 for
  // "backdrop-1.5" put it at 54. Change the version or the name and this offset has to follow.
  const Case cases[] = {
      {"the last pixel changed", flipByte(-1)},
      {"the first pixel changed", flipByte(40 + 2 + 12)},  // after the header, the version and the name
      {"the tag changed", flipByte(0)},
      {"the width changed", flipByte(20)},
      {"the checksum changed", flipByte(33)},
      {"cut short",
       [](const fs::path& file, const fs::path&) {
         // Only the end is lost: the header, version and name at the front stay as they were
         // written.
         const std::string bytes = readBytes(file);
         writeBytes(file.string(), bytes.substr(0, bytes.size() - 7));
       }},
      {"cut to its header",
       [](const fs::path& file, const fs::path&) { writeBytes(file.string(), readBytes(file).substr(0, 40)); }},
      {"empty", [](const fs::path& file, const fs::path&) { writeBytes(file.string(), ""); }},
      {"bytes added", [](const fs::path& file, const fs::path&) { writeBytes(file, readBytes(file) + "more"); }},
      {"another image's file under its name",
       [](const fs::path& file, const fs::path& root) {
         const engine::ImageCache cache(root, "v1");
         // Same size, same version and written by the cache itself, so the file is whole. What
         // gives it away is the name stored inside.
         cache.save("other", picture(6, 4, 2));
         fs::rename(cache.fileFor("other"), file);
       }},
      {"written by another version",
       [](const fs::path& file, const fs::path& root) {
         const engine::ImageCache other(root, "v2");
         other.save("backdrop-1.5", picture(6, 4, 3));
         // Each version has its own folder, so the file has to be copied across. Its name and size
         // match, and only the version inside is wrong.
         fs::copy_file(other.fileFor("backdrop-1.5"), file, fs::copy_options::overwrite_existing);
       }},
      {"not a file", [](const fs::path& file, const fs::path&) {
         fs::remove(file);
         fs::create_directory(file);
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Recipe recipe;
    const engine::Pixmap fresh = picture(recipe.width, recipe.height, recipe.seed);
    GameRun(dir.path(), "v1").show("backdrop-1.5", recipe);
    const fs::path file = engine::ImageCache(dir.path(), "v1").fileFor("backdrop-1.5");
    c.spoil(file, dir.path());
    // Loaded through a cache of its own, with no bank, so the refusal is seen directly and the
    // draw count stays at 1 until the next run.
    EXPECT_FALSE(engine::ImageCache(dir.path(), "v1").load("backdrop-1.5")) << "never trusted";

    const engine::Pixmap shown = GameRun(dir.path(), "v1").show("backdrop-1.5", recipe);
    EXPECT_EQ(*recipe.drawn, 2) << "drawn again";
    EXPECT_EQ(shown.width, fresh.width);
    EXPECT_EQ(shown.height, fresh.height);
    EXPECT_TRUE(shown.rgba == fresh.rgba);
    // A folder in the file's place is not replaced, so in that case only the picture shown can be
    // checked.
    if (!fs::is_directory(file)) {
      const auto kept = engine::ImageCache(dir.path(), "v1").load("backdrop-1.5");
      ASSERT_TRUE(kept) << "the new drawing took the spoilt file's place";
      EXPECT_TRUE(kept->rgba == fresh.rgba);
    }
  }
}

TEST(ImageCache, TheFilesKeptStayWithinTheBound) {
  // The size is measured in a folder of its own, so that the one under test starts empty. All
  // names here have one letter, which makes the files equally long.
  TempDir sizing;
  engine::ImageCache(sizing.path(), "v1").save("a", picture(6, 4, 1));
  const std::uintmax_t file = fs::file_size(engine::ImageCache(sizing.path(), "v1").fileFor("a"));

  // Room for two files of that size.
  TempDir dir;
  // The last argument bounds the folder in bytes: "a" and "b" fill it exactly, and "c" would bring
  // it to three files. The newcomer is turned away and the older files stay.
  const engine::ImageCache cache(dir.path(), "v1", 2 * file);
  for (const char* name : {"a", "b", "c"}) cache.save(name, picture(6, 4, name[0]));
  EXPECT_TRUE(cache.load("a"));
  EXPECT_TRUE(cache.load("b"));
  EXPECT_FALSE(cache.load("c")) << "past the bound: drawn each run instead";
  // Counting the entries also shows that the refused save left no partial file.
  EXPECT_EQ(std::distance(fs::directory_iterator(cache.folder()), fs::directory_iterator()), 2);

  // An image kept again (drawn afresh after its file failed a check) replaces its own file.
  const engine::Pixmap redrawn = picture(6, 4, 9);
  // The folder is full here, so this works only if the file being replaced is not counted along
  // with its successor.
  cache.save("a", redrawn);
  const auto a = cache.load("a");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->rgba == redrawn.rgba);
}

TEST(ImageCache, AFolderThatCannotBeWrittenLosesNothing) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& root)> block;
    bool rootIgnoresIt;
  };
  const Case cases[] = {
      {"the version's folder is a file",
       [](const fs::path& root) { writeBytes((root / "images-v1").string(), "in the way"); }, false},
      {"the root is read-only",
       [](const fs::path& root) { fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec); }, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.rootIgnoresIt && geteuid() == 0) continue;  // root writes anywhere
    TempDir dir;
    // The root is a folder inside the temporary one, so taking away its write permission leaves
    // the parent as it was.
    const fs::path root = dir.path() / "cache";
    fs::create_directory(root);
    c.block(root);
    Recipe recipe;
    const engine::Pixmap fresh = picture(recipe.width, recipe.height, recipe.seed);
    // One run could not tell a kept image from a fresh one. The second would read a file if there
    // were any, so two draws in total prove that none was kept.
    for (int run = 1; run <= 2; ++run) {
      const engine::Pixmap shown = GameRun(root, "v1").show("backdrop-1.5", recipe);
      EXPECT_TRUE(shown.rgba == fresh.rgba) << "run " << run;
    }
    EXPECT_EQ(*recipe.drawn, 2) << "each run draws its own";
    fs::permissions(root, fs::perms::owner_all);
    // In the first case the single entry is the blocking file the test itself put there; in the
    // read-only case the folder must still be empty.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), c.rootIgnoresIt ? 0 : 1)
        << "nothing left behind";
  }
}

TEST(ImageCache, ARootThatIsAFileOrMissingLosesNothing) {
  TempDir dir;
  writeBytes(dir.file("plain"), "not a folder");
  // Three roots with no usable folder: a plain file, a path below that file, and the empty path,
  // which is also what defaultRoot() gives when it finds no home.
  const fs::path roots[] = {dir.path() / "plain", dir.path() / "plain" / "below", fs::path()};
  for (const fs::path& root : roots) {
    SCOPED_TRACE(root.string());
    Recipe recipe;
    const engine::Pixmap shown = GameRun(root, "v1").show("backdrop-1.5", recipe);
    EXPECT_TRUE(shown.rgba == picture(recipe.width, recipe.height, recipe.seed).rgba);
    EXPECT_EQ(readBytes(dir.file("plain")), "not a folder");
  }
}

TEST(ImageCache, NamesThatCannotBeFilesAreNotKept) {
  TempDir dir;
  const engine::ImageCache cache(dir.path(), "v1");
  for (const char* name : {"", ".hidden", "../escape", "a/b", "with space", "tab\there"}) {
    SCOPED_TRACE(name);
    // An empty path is how a refused name is reported; save() and load() have to accept such a
    // name and do nothing with it.
    EXPECT_TRUE(cache.fileFor(name).empty());
    cache.save(name, picture(2, 2, 1));
    EXPECT_FALSE(cache.load(name));
  }
  // From inside the version's folder "../escape" would land here, one level up.
  EXPECT_FALSE(fs::exists(dir.path() / "escape.px"));
  EXPECT_TRUE(engine::ImageCache(dir.path(), "../v1").fileFor("fine").empty()) << "nor versions";
}

TEST(ImageCache, RemovingOtherVersionsLeavesThisOneAndEverythingElse) {
  TempDir dir;
  const engine::ImageCache now(dir.path(), "v2");
  engine::ImageCache(dir.path(), "v1").save("old", picture(2, 2, 1));
  engine::ImageCache(dir.path(), "v0").save("older", picture(2, 2, 1));
  // Saving comes before the partial files are written below, because it creates the folder they go
  // into.
  now.save("current", picture(3, 3, 1));
  writeBytes(dir.file("images-notes.txt"), "a file, not a version's folder");
  fs::create_directory(dir.path() / "someone-else");
  // The link and the notes file start with "images-" like the folders of other versions, so the
  // name alone must not decide what is removed.
  fs::create_directory_symlink(dir.path() / "someone-else", dir.path() / "images-link");
  // A write that a run ended in the middle of, long ago, and one in flight now.
  const fs::path stale = now.folder() / ".current.1.0.part", live = now.folder() / ".current.2.0.part";
  writeBytes(stale.string(), "half");
  writeBytes(live.string(), "half");
  // Only this one is dated back, by two hours. The other keeps the time it was just written, and
  // that age is what separates an abandoned write from one still going on.
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));

  now.removeOtherVersions();
  EXPECT_FALSE(fs::exists(dir.path() / "images-v1"));
  EXPECT_FALSE(fs::exists(dir.path() / "images-v0"));
  ASSERT_TRUE(now.load("current"));
  EXPECT_TRUE(fs::exists(dir.path() / "images-notes.txt"));
  EXPECT_TRUE(fs::exists(dir.path() / "someone-else"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "images-link")) << "a link is not followed nor removed";
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
}

TEST(ImageCache, TheDefaultRootFollowsTheCacheHome) {
  struct Saved {
    const char* name;
    std::string value;
    bool had;
  };
  // The values are copied into strings, as the pointer from getenv may no longer hold after setenv
  // or unsetenv. `had` keeps a variable that was unset apart from one set to nothing.
  Saved saved[] = {{"XDG_CACHE_HOME", "", false}, {"HOME", "", false}};
  for (Saved& s : saved)
    if (const char* v = std::getenv(s.name)) s.value = v, s.had = true;
  setenv("HOME", "/home/ana", 1);
  setenv("XDG_CACHE_HOME", "/cache/ana", 1);
  EXPECT_EQ(engine::ImageCache::defaultRoot(), fs::path("/cache/ana/hexspin"));
  setenv("XDG_CACHE_HOME", "relative", 1);
  EXPECT_EQ(engine::ImageCache::defaultRoot(), fs::path("/home/ana/.cache/hexspin")) << "not absolute: ignored";
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(engine::ImageCache::defaultRoot(), fs::path("/home/ana/.cache/hexspin"));
  unsetenv("HOME");
  EXPECT_TRUE(engine::ImageCache::defaultRoot().empty());
  // The environment belongs to the whole process, so other tests would see what is left here. The
  // checks above are all EXPECT, which carry on after a failure, so this loop is still reached.
  for (const Saved& s : saved)
    if (s.had)
      setenv(s.name, s.value.c_str(), 1);
    else
      unsetenv(s.name);
}

}  // namespace
