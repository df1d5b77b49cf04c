// The desktop's window loop: a frame, present only on change, otherwise sleep until something
// happens.
#include <algorithm>
#include <chrono>
#include <thread>

#include "app/window_loop.h"

namespace app {

namespace {

using Clock = WindowFrames::Clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The longest a still screen sleeps between frame calls: frame handlers still run ~20 times a
// second, so a component that counts time in onFrame is at most this late.
constexpr double kIdleWait = 0.05;

}  // namespace

int runWindow(engine::Engine& engine, platform::Window& window, int fps, const FirstPresent& firstPresent,
              const FirstTapAnswered& firstTapAnswered) {
  const double minFrame = 1.0 / std::max(fps, 1);
  WindowFrames frames(engine, window, firstPresent, firstTapAnswered);
  while (true) {
    const Clock::time_point frameStart = Clock::now();
    const WindowFrames::Outcome outcome = frames.frame();
    if (outcome == WindowFrames::Outcome::Closed) return 0;
    if (outcome == WindowFrames::Outcome::Drew) {
      // Vsync paces most displays; the cap covers those that do not (virtual displays, software).
      const double spent = secondsSince(frameStart);
      if (spent < minFrame) std::this_thread::sleep_for(std::chrono::duration<double>(minFrame - spent));
      continue;
    }
    // Nothing to show: sleep until input, an answer from another thread (its post wakes the
    // window), or the next sequence is due in real seconds.
    double wait = kIdleWait;
    if (const auto due = engine.nextDueIn()) wait = std::min(wait, *due);
    wait = std::max(wait, minFrame) - secondsSince(frameStart);
    if (wait > 0) window.waitForEvent(wait);
  }
}

}  // namespace app
