// The game in a window: the real-time loop, and scripts played at real speed for watching.
#pragma once

#include "app/script_host.h"
#include "app/startup_trace.h"
#include "platform/engine/engine.h"
#include "platform/render/window.h"

namespace app {

// Runs until the window is closed. Frames run at up to `fps` while something moves; a still
// screen presents nothing and sleeps until input or the next due sequence.
int runWindow(engine::Engine& engine, platform::Window& window, int fps, StartupTrace& trace, platform::Log& log);

// Script frames shown in the window at the pace they would take in real time.
class WindowHost final : public ScriptHost {
 public:
  WindowHost(engine::Engine& engine, platform::Window& window, platform::ManualClock& clock, double frameTime,
             StartupTrace& trace, platform::Log& log);

  void step() override;
  double frameTime() const override { return frameTime_; }
  void moveClock(double seconds) override { clock_.advance(seconds); }
  bool screenshot(const std::string& path, std::string& error) override;
  bool closed() const override { return closed_; }

 private:
  engine::Engine& engine_;
  platform::Window& window_;
  platform::ManualClock& clock_;
  float frameTime_;
  StartupTrace& trace_;
  platform::Log& log_;
  engine::DrawList list_;
  bool closed_ = false;
  bool redraw_ = true;
};

}  // namespace app
