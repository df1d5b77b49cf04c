// The window's frames: input, a frame, present only on change; script frames at real speed.
#include "app/window_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace app {

namespace {

using Clock = WindowFrames::Clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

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

WindowFrames::WindowFrames(engine::Engine& engine, platform::Window& window, const FirstPresent& firstPresent,
                           const FirstTapAnswered& firstTapAnswered)
    : engine_(engine),
      window_(window),
      firstPresent_(firstPresent),
      firstTapAnswered_(firstTapAnswered),
      last_(Clock::now()) {
  engine.answers()->setWake([&window] { window.wake(); });
}

WindowFrames::~WindowFrames() { engine_.answers()->setWake(nullptr); }

WindowFrames::Outcome WindowFrames::frame() {
  const Clock::time_point frameStart = Clock::now();
  bool pressed = false;
  if (!deliver(engine_, window_, redraw_, &pressed)) return Outcome::Closed;
  const double dt = std::min(secondsSince(last_), kMaxFrameTime);
  last_ = frameStart;
  engine_.frame(static_cast<float>(dt));
  retitle(engine_, window_, title_);
  const bool changed = engine_.takeDrawList(list_);
  const bool answersTap = presented_ && pressed && !tapAnswered_;
  const bool draws = changed || redraw_;
  if (draws) {
    window_.draw(list_);
    redraw_ = false;
    if (!presented_ && firstPresent_) firstPresent_();
    presented_ = true;
  }
  if (answersTap) {
    tapAnswered_ = true;
    if (firstTapAnswered_) firstTapAnswered_();
  }
  return draws ? Outcome::Drew : Outcome::Still;
}

WindowHost::WindowHost(engine::Engine& engine, platform::Window& window, platform::ManualClock& clock, double frameTime,
                       FirstPresent firstPresent, Pace pace)
    : engine_(engine),
      window_(window),
      time_(clock),
      frameTime_(frameTime),
      firstPresent_(std::move(firstPresent)),
      pace_(pace) {}

void WindowHost::step() {
  const Clock::time_point start = Clock::now();
  if (!deliver(engine_, window_, redraw_)) {
    closed_ = true;
    return;
  }
  // Unpaced frames wait for real time only as headless ones do: while another thread owes the
  // game an answer, each frame waits up to its own length for it.
  auto& answers = *engine_.answers();
  if (pace_ == Pace::Unpaced && answers.outstanding() > 0 && answers.empty()) answers.waitFor(frameTime_);
  time_.advance(frameTime_);
  engine_.frame(static_cast<float>(frameTime_));
  retitle(engine_, window_, title_);
  if (engine_.takeDrawList(list_) || redraw_) {
    window_.draw(list_);
    redraw_ = false;
    if (!presented_ && firstPresent_) firstPresent_();
    presented_ = true;
  }
  if (pace_ == Pace::Unpaced) return;
  const double left = frameTime_ - secondsSince(start);
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

bool WindowHost::screenshot(const std::string& path, std::string& error) {
  engine_.takeDrawList(list_);
  window_.draw(list_);
  return window_.screenshot(path, &error);
}

}  // namespace app
