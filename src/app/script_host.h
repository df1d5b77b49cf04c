// What a script drives: simulated frames, the local clock and screenshots, headless or in a window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/render/offscreen.h"

namespace app {

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // Runs one frame of frameTime() seconds; the local clock moves by as much.
  virtual void step() = 0;
  virtual double frameTime() const = 0;
  // Moves the local clock without running frames.
  virtual void moveClock(double seconds) = 0;
  // Writes the current picture as a PNG; false with the reason in `error`.
  virtual bool screenshot(const std::string& path, std::string& error) = 0;
  // The player closed the window: the script stops.
  virtual bool closed() const { return false; }
};

// The local clock of a simulated run: it starts where the clock stood and moves by whole frames
// and jumps, summed exactly so an hour of frames is an hour on the clock.
class SimulatedTime {
 public:
  explicit SimulatedTime(platform::ManualClock& clock) : clock_(clock), origin_(clock.now()) {}
  void advance(double seconds) {
    elapsed_ += seconds;
    clock_.set(origin_.plusSeconds(elapsed_));
  }

 private:
  platform::ManualClock& clock_;
  platform::LocalTime origin_;
  double elapsed_ = 0;
};

// No display: fixed frames, a manual clock, and an offscreen surface made on the first screenshot.
class HeadlessHost final : public ScriptHost {
 public:
  // `afterFirstFrame` runs once, right after the first frame (as the window's first present).
  HeadlessHost(engine::Engine& engine, platform::ManualClock& clock, double frameTime, platform::Log& log,
               std::function<void()> afterFirstFrame = {})
      : engine_(engine), time_(clock), frameTime_(frameTime), log_(log), afterFirstFrame_(std::move(afterFirstFrame)) {}

  void step() override;
  double frameTime() const override { return frameTime_; }
  void moveClock(double seconds) override { time_.advance(seconds); }
  bool screenshot(const std::string& path, std::string& error) override;

 private:
  engine::Engine& engine_;
  SimulatedTime time_;
  double frameTime_;
  platform::Log& log_;
  std::unique_ptr<platform::Offscreen> offscreen_;
  std::function<void()> afterFirstFrame_;
};

}  // namespace app
