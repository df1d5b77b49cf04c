// The real binary in a window (SDL's offscreen video driver: a window with a surface of its own and
// no display server). Drawn on its surface, a frame redraws only what changed since the last one;
// the window must still show what a whole redraw of every frame shows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "hexspin_process.h"
#include "platform/engine/pixmap.h"
#include "platform/render/sdl_image_decoder.h"
#include "platform/temp_dir.h"

namespace {

using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

struct Shots {
  engine::Pixmap mid, after;
};

// The game scene at seed 1 once its level is in: the pause panel opens over the hidden boards and
// goes; a ring turns and is caught halfway; another turns to the end.
Shots play(const TempDir& dir, const std::string& renderer) {
  const std::string store = dir.file("store-" + renderer);
  const std::string setup = dir.file("setup.script");
  writeBytes(setup, "set int hasTutorial 1\nset int HasIntro 1\nset int SoundOn 0\n");
  EXPECT_EQ(e2e::runScript(store, setup).exitCode, 0);
  const std::string mid = dir.file(renderer + "-mid.png"), after = dir.file(renderer + "-after.png");
  const std::string script = dir.file(renderer + ".script");
  writeBytes(script, "wait 6\ntap backToHome\nwait 0.6\ntap Keep\nwait 0.8\ntap rotate9\nframes 6\nscreenshot " + mid +
                         "\nwait 0.8\ntap rotate5\nwait 1\nscreenshot " + after + "\n");
  // Unpaced: the script's simulated frames are drawn one after another without waiting for the
  // real time they stand for, so the run takes what drawing takes and not the script's 9 seconds.
  const auto run = e2e::run(
      {"--store", store, "--seed", "1", "--scene", "Game", "--renderer", renderer, "--unpaced", "--script", script});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  platform::SdlImageDecoder decoder;
  Shots shots;
  for (auto [path, into] : {std::pair{mid, &shots.mid}, std::pair{after, &shots.after}}) {
    auto decoded = decoder.decode(readBytes(path));
    EXPECT_TRUE(decoded) << path << ": " << (decoded ? "" : decoded.error());
    if (decoded) *into = std::move(decoded).value();
  }
  return shots;
}

// Pixels whose colour differs by more than `levels` in a channel.
long differing(const engine::Pixmap& a, const engine::Pixmap& b, int levels = 0) {
  if (a.width != b.width || a.height != b.height) return -1;
  long n = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
    n += d > levels;
  }
  return n;
}

// Sets a variable of the environment (which the game's runs inherit) for as long as it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(WindowDrawing, WhatChangedRedrawnLooksLikeEveryFrameRedrawnWhole) {
  // "software" redraws the regions that changed, frame after frame; "gpu" (SDL's software renderer
  // stands in for it here) draws the whole window every frame, through SDL's own blending.
  const ScopedEnv video("SDL_VIDEODRIVER", "offscreen"), render("SDL_RENDER_DRIVER", "software");
  // A window loads the system's graphics libraries, which keep allocations of their own to the
  // end; under the leak checker those would fail the run. Leaks of the game itself are checked by
  // every headless run.
  const char* asan = getenv("ASAN_OPTIONS");
  const ScopedEnv leaks("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0");
  TempDir dir;
  const Shots partial = play(dir, "software");
  const Shots whole = play(dir, "gpu");
  ASSERT_GT(partial.mid.width, 0);
  EXPECT_GT(differing(partial.mid, partial.after), 1000) << "the rings turned between the shots";
  // On its surface the window composites premultiplied pixels rounding to nearest, where SDL's
  // blending rounds down: a few levels apart where translucent layers pile up. A region left
  // stale would differ by far more.
  constexpr int kRounding = 10;
  EXPECT_EQ(differing(partial.mid, whole.mid, kRounding), 0) << "halfway through a turn";
  EXPECT_EQ(differing(partial.after, whole.after, kRounding), 0) << "after the turns";
}

}  // namespace
