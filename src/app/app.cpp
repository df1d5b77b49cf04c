// Wiring of one run: which clock, which sound device, which screen, and what drives the frames.
#include "app/app.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <variant>

#include "app/online_setup.h"
#include "app/page_hook.h"
#include "app/script_runner.h"
#include "app/window_loop.h"
#include "app/window_place.h"
#include "art/art.h"
#include "art/catalogue.h"
#include "platform/audio/deferred_audio.h"
#include "platform/audio/mixer_audio.h"
#include "platform/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/image_cache.h"
#include "platform/engine/workers.h"
#include "platform/log.h"
#include "platform/net/gnutls_idle.h"
#include "platform/render/window.h"
#include "platform/store/sqlite_store.h"
#include "scenes/scenes.h"

namespace app {

namespace {

// Headless without a script: this many seconds of frames, then a clean exit.
constexpr double kHeadlessRunSeconds = 3.0;

std::uint64_t timeSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

int run(const Options& options, StartupTrace& trace, std::istream& in, std::ostream& out, std::ostream& err) {
  // Without a display nothing else is worth opening.
  if (!options.headless && !platform::Window::displayAvailable()) {
    err << "hexspin: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless to play without "
           "a window\n";
    return kExitNoDisplay;
  }

  platform::Log log;
  auto store = platform::SqliteStore::open(storeFile(options.store), log);
  if (!store) {
    err << "hexspin: " << store.error() << "\n";
    return kExitCannotStart;
  }

  std::ifstream scriptFile;
  if (!options.script.empty() && options.script != "-") {
    std::error_code ec;
    if (std::filesystem::is_directory(options.script, ec)) {
      err << "hexspin: the script " << options.script << " is a directory, not a file\n";
      return kExitCannotStart;
    }
    scriptFile.open(options.script);
    if (!scriptFile) {
      err << "hexspin: cannot read the script " << options.script << "\n";
      return kExitCannotStart;
    }
  }
  std::istream& script = options.script == "-" ? in : scriptFile;

  // Simulated runs (headless, or any script) step a fixed frame time on a clock of their own that
  // starts at the real time.
  const bool simulated = options.headless || !options.script.empty();
  platform::SystemClock systemClock;
  platform::ManualClock manualClock(systemClock.now());
  platform::Clock& clock = simulated ? static_cast<platform::Clock&>(manualClock) : systemClock;

  // Headless runs hear nothing and record what was played. A window's sound device opens after
  // the first picture is up, since some drivers take a tenth of a second to answer.
  engine::RecordingAudio silent;
  platform::DeferredAudio deferred;
  engine::AudioBackend& audio = options.headless ? static_cast<engine::AudioBackend&>(silent) : deferred;

  const std::uint64_t seed = options.seed ? *options.seed : (options.headless ? 1 : timeSeed());
  engine::Engine engine(engine::Services{store->get(), &clock, &log, &audio}, seed);
  // Images an earlier run of the same art drew are read back (checked) instead of drawn again; a
  // simulated run draws everything afresh and leaves the player's cache alone.
  std::shared_ptr<engine::ImageCache> imageCache;
  if (const auto root = engine::ImageCache::defaultRoot(); !simulated && !root.empty())
    imageCache = std::make_shared<engine::ImageCache>(root, art::recipeVersion());
  engine.images().setStore(imageCache);
  // Simulated runs answer the sign-in page from the script (`browser approve`), not a real browser.
  OnlineSetup online(options, engine, log, simulated);
  scenes::registerAll(engine);
  const std::string scene = options.scene.empty() ? scenes::kLaunch : options.scene;
  if (!engine.hasScene(scene)) {
    err << "hexspin: unknown scene \"" << scene << "\" (scenes: Intro, Menu, SignUp, SelectLevel, Game, Progress)\n";
    return kExitCannotStart;
  }

  std::unique_ptr<platform::Window> window;
  if (options.headless) {
    // No renderer takes the pixels headless and no frame waits on drawing: the bank keeps few
    // (sizes are what play needs) and draws nothing ahead.
    engine.images().setHeldLimit(engine::ImageBank::kHeadlessHeldBytes);
    engine.images().setDrawAhead(false);
    engine.loadSceneNow(scene);
  } else {
    // The scene is built while the window opens: building is the art being drawn (or read back
    // from the cache), opening mostly the display's connection starting, and neither touches the
    // other before the first frame.
    // Images the first frame leaves out, and writing the image cache, wait until it is up. The
    // building is a job of the worker pool; if no worker has begun it by the time the window is
    // open, it is built here.
    engine.images().holdBackground();
    auto built = engine::Claimable<engine::Pixmap>::post(engine::workers(), [&engine, &scene] {
      engine.loadSceneNow(scene);
      return art::alien(0.5f);
    });
    // A person's window opens where they left it; a script's always at the default place.
    const auto place = options.script.empty() ? loadPlace(windowPlaceFile()) : std::nullopt;
    const auto drawing = options.renderer == "gpu" ? platform::Drawing::Gpu : platform::Drawing::Software;
    auto opened = platform::Window::open(engine.images(), log, engine::Engine::kAppName, place, drawing);
    const engine::Pixmap& icon = built.get();
    if (!opened) {
      err << "hexspin: no display (" << opened.error() << "); run with --headless to play without a window\n";
      return kExitNoDisplay;
    }
    window = std::move(opened).value();
    window->setIcon(icon);
  }
  // A person playing in a window: what follows the first frame is done off the main loop. A
  // script (and a headless run) takes it in order, so that every run of a script sees the same.
  const bool realTime = window && options.script.empty();
  const FirstPresent firstPresent = [&] {
    trace.firstFrame(log);
    engine.images().releaseBackground();
    // Nothing here may hold up the frames that follow (the first tap is answered in the next):
    // the device opens on the worker pool (some drivers take a tenth of a second to answer) and
    // comes in with the frame after it has, and the stand-in starts there too.
    if (realTime) {
      deferred.openInBackground(
          []() -> platform::DeferredAudio::Opened {
            auto mixer = platform::MixerAudio::open();
            if (!mixer) return platform::Error{mixer.error()};
            return std::shared_ptr<engine::AudioBackend>(std::move(mixer).value());
          },
          engine.sounds(), log);
      online.afterFirstFrameInBackground();
    } else {
      deferred.attach(platform::openAudioOrSilence(log), engine.sounds());
      online.afterFirstFrame();
    }
    engine::workers().post([imageCache] {
      // What earlier builds kept is of no use to this one.
      if (imageCache) imageCache->removeOtherVersions();
#ifdef __GLIBC__
      // Drawing the art and starting the driver freed more than the game keeps; give it back.
      malloc_trim(0);
#endif
    });
  };

  if (window && options.script.empty()) {
    answerThePage(engine);
    const int code = runWindow(engine, *window, options.fps, firstPresent, [&] { trace.firstTapAnswered(log); });
    if (!savePlace(windowPlaceFile(), window->place())) log.write("window: its place could not be remembered");
    // The window goes first, so it is gone while the rest shuts down.
    window.reset();
    return code;
  }

  const double frameTime = 1.0 / options.fps;
  std::unique_ptr<ScriptHost> host;
  if (window)
    host = std::make_unique<WindowHost>(engine, *window, manualClock, frameTime, firstPresent,
                                        options.unpaced ? WindowHost::Pace::Unpaced : WindowHost::Pace::RealTime);
  else
    host = std::make_unique<HeadlessHost>(engine, manualClock, frameTime, log, [&online] { online.afterFirstFrame(); });

  if (options.script.empty()) {
    const int frames = static_cast<int>(kHeadlessRunSeconds / frameTime);
    for (int i = 0; i < frames; ++i) host->step();
    return kExitOk;
  }
  ScriptRunner runner(engine, *host, out);
  runner.protect(platform::storeFiles((*store)->path()));
  runner.setBrowser(online.scriptBrowser());
  const auto mode = options.script == "-" ? ScriptRunner::Mode::KeepGoing : ScriptRunner::Mode::StopAtFirstFail;
  return runner.run(script, mode) == 0 ? kExitOk : kExitScriptFailed;
}

int main(int argc, const char* const* argv) {
  StartupTrace trace;
#ifdef __GLIBC__
  // One heap for every thread: the scene builder's own arena would hold a few megabytes of
  // freed art canvases for the whole run.
  mallopt(M_ARENA_MAX, 1);
  // Pictures (256 KB and up) in memory of their own, given back when freed: left to itself the
  // allocator raises this bound after such frees and then keeps the freed pixels of every planet
  // drawn in its heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // Before any thread starts: curl and the GnuTLS it brings are loaded later, on the HTTP worker.
  net::keepGnutlsIdle();
  std::ios::sync_with_stdio(false);
  auto parsed = parseOptions(argc, argv, std::cout, std::cerr);
  if (const int* code = std::get_if<int>(&parsed)) return *code;
  return run(std::get<Options>(parsed), trace, std::cin, std::cout, std::cerr);
}

}  // namespace app
