// The game in a window: the real-time loop, and scripts played at real speed for watching.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "app/script_host.h"
#include "platform/engine/engine.h"
#include "platform/render/window.h"

namespace app {

// Called once, right after the first picture is presented.
using FirstPresent = std::function<void()>;
// Called once, when the frame that took the first press after the first picture is done (its
// answer presented, if it changed anything).
using FirstTapAnswered = std::function<void()>;

// Runs until the window is closed. Frames run at up to `fps` while something moves; a still
// screen presents nothing and sleeps until input or the next due sequence. In a browser the page
// paces the frames (one each time it paints) and this never returns: the page is the loop.
int runWindow(engine::Engine& engine, platform::Window& window, int fps, const FirstPresent& firstPresent,
              const FirstTapAnswered& firstTapAnswered = {});

// One frame of the window: its input, the engine's frame, and a picture when something changed.
// Answers from other threads wake the window's wait while it lives.
class WindowFrames {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Outcome { Closed, Drew, Still };
  WindowFrames(engine::Engine& engine, platform::Window& window, const FirstPresent& firstPresent,
               const FirstTapAnswered& firstTapAnswered);
  ~WindowFrames();
  WindowFrames(const WindowFrames&) = delete;
  WindowFrames& operator=(const WindowFrames&) = delete;
  Outcome frame();

 private:
  engine::Engine& engine_;
  platform::Window& window_;
  const FirstPresent& firstPresent_;
  const FirstTapAnswered& firstTapAnswered_;
  engine::DrawList list_;
  bool redraw_ = true;
  bool presented_ = false;
  bool tapAnswered_ = false;
  std::string title_;
  Clock::time_point last_;
};

// Script frames shown in the window at the pace they would take in real time, or as fast as they
// draw: the frames are simulated either way (a fixed frame time on the script's own clock), so
// the pictures are the same.
class WindowHost final : public ScriptHost {
 public:
  enum class Pace { RealTime, Unpaced };
  WindowHost(engine::Engine& engine, platform::Window& window, platform::ManualClock& clock, double frameTime,
             FirstPresent firstPresent, Pace pace = Pace::RealTime);

  void step() override;
  double frameTime() const override { return frameTime_; }
  void moveClock(double seconds) override { time_.advance(seconds); }
  bool screenshot(const std::string& path, std::string& error) override;
  bool closed() const override { return closed_; }

 private:
  engine::Engine& engine_;
  platform::Window& window_;
  SimulatedTime time_;
  double frameTime_;
  FirstPresent firstPresent_;
  Pace pace_;
  engine::DrawList list_;
  bool closed_ = false;
  bool redraw_ = true;
  bool presented_ = false;
  std::string title_;
};

}  // namespace app
