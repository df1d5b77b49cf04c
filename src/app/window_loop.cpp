// The window's frame loop: input, a frame, present only on change, otherwise sleep.
#include "app/window_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The longest a still screen sleeps between frame calls: frame handlers still run ~20 times a
// second, so a component that counts time in onFrame is at most this late.
constexpr double kIdleWait = 0.05;
// A long stall (a dragged window, a debugger) counts as this much game time, not more.
constexpr double kMaxFrameTime = 0.1;

// Hands window input to the engine; false when the window was closed. `pressed` is set when a
// press was among it.
bool deliver(engine::Engine& engine, platform::Window& window, bool& redraw, bool* pressed = nullptr) {
  for (const platform::InputEvent& e : window.poll()) {
    switch (e.kind) {
      case platform::InputEvent::Kind::Quit:
        return false;
      case platform::InputEvent::Kind::Redraw:
        redraw = true;
        break;
      case platform::InputEvent::Kind::PointerDown:
        engine.pointerDown(e.at);
        if (pressed) *pressed = true;
        break;
      case platform::InputEvent::Kind::PointerMove:
        engine.pointerMove(e.at);
        break;
      case platform::InputEvent::Kind::PointerUp:
        engine.pointerUp(e.at);
        break;
      case platform::InputEvent::Kind::Key:
        engine.keyDown(e.key);
        break;
    }
  }
  return true;
}

// The window's title follows the screen the scenes name.
void retitle(engine::Engine& engine, platform::Window& window, std::string& shown) {
  if (engine.title() == shown) return;
  shown = engine.title();
  window.setTitle(shown);
}

}  // namespace

int runWindow(engine::Engine& engine, platform::Window& window, int fps, const FirstPresent& firstPresent,
              const FirstTapAnswered& firstTapAnswered) {
  const double minFrame = 1.0 / std::max(fps, 1);
  engine::DrawList list;
  bool redraw = true, presented = false, tapAnswered = false;
  std::string title;
  Clock::time_point last = Clock::now();
  // Answers posted from other threads wake the wait for events; cleared before the window goes.
  struct Wake {
    engine::AnswerQueue& queue;
    ~Wake() { queue.setWake(nullptr); }
  } wake{*engine.answers()};
  engine.answers()->setWake([&window] { window.wake(); });
  while (true) {
    const Clock::time_point frameStart = Clock::now();
    bool pressed = false;
    if (!deliver(engine, window, redraw, &pressed)) return 0;
    const double dt = std::min(secondsSince(last), kMaxFrameTime);
    last = frameStart;
    engine.frame(static_cast<float>(dt));
    retitle(engine, window, title);
    const bool changed = engine.takeDrawList(list);
    const bool answersTap = presented && pressed && !tapAnswered;
    if (changed || redraw) {
      window.draw(list);
      redraw = false;
      if (!presented && firstPresent) firstPresent();
      presented = true;
      if (answersTap) {
        tapAnswered = true;
        if (firstTapAnswered) firstTapAnswered();
      }
      // Vsync paces most displays; the cap covers those that do not (virtual displays, software).
      const double spent = secondsSince(frameStart);
      if (spent < minFrame) std::this_thread::sleep_for(std::chrono::duration<double>(minFrame - spent));
      continue;
    }
    if (answersTap) {
      tapAnswered = true;
      if (firstTapAnswered) firstTapAnswered();
    }
    // Nothing to show: sleep until input, an answer from another thread (its post wakes the
    // window), or the next sequence is due in real seconds.
    double wait = kIdleWait;
    if (const auto due = engine.nextDueIn()) wait = std::min(wait, *due);
    wait = std::max(wait, minFrame) - secondsSince(frameStart);
    if (wait > 0) window.waitForEvent(wait);
  }
}

WindowHost::WindowHost(engine::Engine& engine, platform::Window& window, platform::ManualClock& clock, double frameTime,
                       FirstPresent firstPresent)
    : engine_(engine), window_(window), time_(clock), frameTime_(frameTime), firstPresent_(std::move(firstPresent)) {}

void WindowHost::step() {
  const Clock::time_point start = Clock::now();
  if (!deliver(engine_, window_, redraw_)) {
    closed_ = true;
    return;
  }
  time_.advance(frameTime_);
  engine_.frame(static_cast<float>(frameTime_));
  retitle(engine_, window_, title_);
  if (engine_.takeDrawList(list_) || redraw_) {
    window_.draw(list_);
    redraw_ = false;
    if (!presented_ && firstPresent_) firstPresent_();
    presented_ = true;
  }
  const double left = frameTime_ - secondsSince(start);
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

bool WindowHost::screenshot(const std::string& path, std::string& error) {
  engine_.takeDrawList(list_);
  window_.draw(list_);
  return window_.screenshot(path, &error);
}

}  // namespace app
