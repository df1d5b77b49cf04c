// The game binary from the outside: a headless script file, a live session on standard input,
// and the ways a start can fail (an unreadable store, no display, bad options).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hexspin_process.h"
#include "platform/temp_dir.h"

namespace {

using testing_support::TempDir;

// What these tests rely on in the game: the scene it opens with, its play button (named after its
// component) with the caption "Play", and the scene a first tap on a fresh store leads to.
constexpr const char* kLaunchScene = "Menu";
constexpr const char* kPlayButton = "playScript";
constexpr const char* kPlayCaption = "Play";
constexpr const char* kFirstPlayScene = "Intro";

// Width and height from a PNG's header.
bool pngSize(const std::string& bytes, unsigned& w, unsigned& h) {
  // A PNG opens with an 8-byte signature, then a 4-byte chunk length and the 4-byte type, so the
  // width sits at byte 16 and the height at byte 20. The size check comes first and keeps every
  // read below inside the string. On false, `w` and `h` keep what the caller put there.
  if (bytes.size() < 24 || bytes.substr(1, 3) != "PNG") return false;
  auto be32 = [&](std::size_t at) {
    unsigned v = 0;
    // Big-endian, high byte first: 00 00 02 D0 gives 2 * 256 + 208 = 720. Without the cast a byte
    // such as D0 could be a negative char, and its sign bits would overwrite the bytes already
    // shifted in.
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  w = be32(16);
  h = be32(20);
  return true;
}

TEST(GameBinary, AScriptFileTapsPlayAndTakesAScreenshot) {
  TempDir dir;
  const std::string shot = dir.file("menu.png");
  // Six commands follow the # line, which gets no answer of its own; the check for six "ok" lines
  // below depends on that count.
  const std::string script = std::string("# the launch screen, then play\n") + "expect scene " + kLaunchScene +
                             "\nexpect shown " + kPlayButton + "\nexpect text " + kPlayButton + " \"" + kPlayCaption +
                             "\"\nscreenshot " + shot + "\ntap " + kPlayButton + "\nexpect scene " + kFirstPlayScene +
                             "\n";
  testing_support::writeBytes(dir.file("play.script"), script);

  const auto run = e2e::run({"--headless", "--store", dir.file("data"), "--script", dir.file("play.script")});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.outLines(), std::vector<std::string>(6, "ok")) << run.out;

  unsigned w = 0, h = 0;
  // Stops here on a missing or foreign file, as the sizes would still be 0 and the checks after it
  // would only repeat the failure.
  ASSERT_TRUE(pngSize(testing_support::readBytes(shot), w, h)) << "no PNG at " << shot;
  EXPECT_EQ(w, 720u);
  EXPECT_EQ(h, 1280u);
  EXPECT_FALSE(testing_support::readBytes(dir.file("data/store.db")).empty()) << "--store DIR keeps DIR/store.db";
}

TEST(GameBinary, AScriptFileStopsAtItsFirstFailAndNamesTheLine) {
  TempDir dir;
  testing_support::writeBytes(dir.file("bad.script"), std::string("expect scene ") + kLaunchScene +
                                                          "\n\nexpect scene Nowhere\nset int reached 1\n");
  // Both runs share this store, so the second can look for what the first wrote.
  const std::string store = dir.file("game.db");
  const auto run = e2e::run({"--headless", "--store", store, "--script", dir.file("bad.script")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.outLines(),
            (std::vector<std::string>{
                "ok", std::string("fail: line 3: expected scene \"Nowhere\", found \"") + kLaunchScene + "\""}));

  testing_support::writeBytes(dir.file("check.script"), "print int reached\n");
  const auto check = e2e::run({"--headless", "--store", store, "--script", dir.file("check.script")});
  EXPECT_EQ(check.outLines(), (std::vector<std::string>{"reached none", "ok"})) << "the line after the fail never ran";
}

TEST(GameBinary, ALiveSessionAnswersEachLineBeforeTheNext) {
  TempDir dir;
  e2e::Session game({"--headless", "--store", dir.file("data")});

  EXPECT_EQ(game.send("print scene"), (std::vector<std::string>{kLaunchScene, "ok"}));
  // Decide the next step from what the game printed.
  const auto button = game.send(std::string("print ") + kPlayButton);
  // The answer must hold the object's line and the final "ok" before `button[0]` may be read.
  ASSERT_EQ(button.size(), 2u);
  // `rfind` with position 0 can match only at the start, so this asks whether the line begins with
  // the button's name and "shown".
  ASSERT_EQ(button[0].rfind(std::string(kPlayButton) + " shown", 0), 0u) << button[0];
  EXPECT_NE(button[0].find(std::string("text=\"") + kPlayCaption + "\""), std::string::npos) << button[0];
  EXPECT_EQ(game.send(std::string("tap ") + kPlayButton), std::vector<std::string>{"ok"});
  EXPECT_EQ(game.send("print scene"), (std::vector<std::string>{kFirstPlayScene, "ok"}));

  EXPECT_EQ(game.send("spin everything"), std::vector<std::string>{"fail: line 5: unknown command \"spin\""});
  EXPECT_EQ(game.send("set int probe 7"), std::vector<std::string>{"ok"}) << "the session goes on after a fail";
  EXPECT_EQ(game.send("print int probe"), (std::vector<std::string>{"probe=7", "ok"}));
  // A live session runs on past a failed line, but the failure is kept and comes out in the exit
  // code once the input closes.
  EXPECT_EQ(game.finish(), 1) << "one line failed";
}

TEST(GameBinary, AStoreThatCannotBeReadStopsTheStartAndIsLeftAlone) {
  TempDir dir;
  const std::string file = dir.file("store.db");
  const std::string garbage = "this is not a store, and it must stay exactly as it is\n";
  testing_support::writeBytes(file, garbage);
  // The directory is passed, not the file: the game looks for store.db inside it and so meets the
  // garbage written above.
  const auto run = e2e::run({"--headless", "--store", dir.path().string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  // Compared byte for byte, so a start that replaced or repaired the file would fail here even
  // with the right exit code.
  EXPECT_EQ(testing_support::readBytes(file), garbage);
}

// No display at all, or a display named that no server answers (where SDL would fall back to a
// window drawn nowhere): one line naming --headless, and exit 3.
TEST(GameBinary, WithoutADisplayItSaysSoInOneLineNamingHeadless) {
  int unused = 999;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(unused))) ++unused;
  // Starting SDL's video loads the desktop's libraries (D-Bus), which keep allocations of their own
  // to the end; under the leak checker those would turn exit 3 into 1. The game's own leaks are
  // checked by every headless run.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string keptAsan = asan ? asan : "";
  setenv("ASAN_OPTIONS", (keptAsan.empty() ? std::string() : keptAsan + ":").append("detect_leaks=0").c_str(), 1);
  struct Restore {
    const char* old;
    std::string value;
    ~Restore() {
      if (old)
        setenv("ASAN_OPTIONS", value.c_str(), 1);
      else
        unsetenv("ASAN_OPTIONS");
    }
  } restore{asan, keptAsan};
  for (const std::string& display : {std::string(), ":" + std::to_string(unused)}) {
    SCOPED_TRACE(display.empty() ? "no DISPLAY" : "DISPLAY=" + display);
    TempDir dir;
    const auto run = e2e::run({"--store", dir.path().string()}, /*noDisplay=*/true, {}, display);
    EXPECT_EQ(run.exitCode, 3);
    ASSERT_FALSE(run.err.empty());
    const std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
    EXPECT_NE(last.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(last.find("--headless"), std::string::npos) << run.err;
  }
}

TEST(GameBinary, OptionsAreCheckedBeforeAnythingRuns) {
  TempDir dir;
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{"--help"}, 0},
      {{"--headless", "--fps", "0"}, 2},
      {{"--headless", "--seed", "many"}, 2},
      {{"--headless", "--bogus"}, 2},
      {{"--headless", "--renderer", "opengl"}, 2},
      {{"--headless", "--store", dir.path().string(), "--renderer", "gpu"}, 0},
      {{"--headless", "--store", dir.path().string(), "--scene", "Nowhere"}, 2},
      {{"--headless", "--store", dir.path().string(), "--script", dir.file("missing.script")}, 2},
      {{"--headless", "--store", dir.path().string(), "--fps", "30"}, 0},
      {{"--headless", "--store", dir.path().string(), "--seed", "-1"}, 2},
      {{"--headless", "--store", dir.path().string(), "--seed", "18446744073709551616"}, 2},
      {{"--headless", "--store", dir.path().string(), "--seed", "99999999999999999999999"}, 2},
      {{"--headless", "--store", dir.path().string(), "--seed", "+3"}, 2},
      {{"--headless", "--store", dir.path().string(), "--seed", "18446744073709551615"}, 0},
      {{"--headless", "--store", ""}, 2},
      {{"--headless", "--store", dir.path().string(), "--script", dir.path().string()}, 2},
  };
  for (const auto& c : cases) {
    const auto run = e2e::run(c.args);
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.err;
  }
}

// Curl, SDL_mixer and SDL_image are loaded when first used; without one the game says so in a
// line naming it and plays on: online services fail, a screenshot fails, the rest goes on.
TEST(GameBinary, ALibraryThatCannotBeLoadedIsOneLineAndTheGameGoesOn) {
  struct Case {
    const char* variable;
    const char* line;  // of the script, after the one that fails or not
    int exitCode;
    const char* said;
  };
  const Case cases[] = {
      {"HEXSPIN_LIBSDL2_IMAGE", "screenshot SHOT", 1, "screenshot: cannot write"},
      {"HEXSPIN_LIBCURL", "wait 3", 0, "game services: sign-in failed: cannot start a request (cannot load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    TempDir dir;
    const std::string missing = dir.file("libmissing.so.1");
    std::string line = c.line;
    if (const auto at = line.find("SHOT"); at != std::string::npos) line.replace(at, 4, dir.file("shot.png"));
    testing_support::writeBytes(dir.file("run.script"), line + "\nexpect scene " + kLaunchScene + "\ntap " +
                                                            kPlayButton + "\nexpect scene " + kFirstPlayScene + "\n");
    setenv(c.variable, missing.c_str(), 1);
    const auto run = e2e::run({"--headless", "--store", dir.file("data"), "--script", dir.file("run.script")});
    unsetenv(c.variable);
    const std::string shown = run.out + run.err;
    EXPECT_EQ(run.exitCode, c.exitCode) << shown;
    EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
    EXPECT_NE(shown.find("cannot load " + missing), std::string::npos) << "names the library: " << shown;
    if (c.exitCode == 0) {
      EXPECT_EQ(run.outLines(), std::vector<std::string>(4, "ok")) << "and plays on";
    }
  }
}

}  // namespace
