// A bare engine for unit tests: a recording sound device, a captured log, a fixed frame time.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/engine/engine.h"
#include "platform/log.h"

namespace enginetest {

struct Bare {
  platform::Log log;
  platform::ManualClock clock{platform::LocalTime{}};
  engine::RecordingAudio audio;
  std::unique_ptr<engine::Engine> engine;

  Bare() {
    log.capture(true);
    log.toStderr(false);
    engine = std::make_unique<engine::Engine>(engine::Services{nullptr, &clock, &log, &audio}, 7);
  }
  // Runs frames of 1/60 s until `seconds` of game time have passed.
  void run(double seconds, float dt = 1.0f / 60) {
    const double end = engine->time().time + seconds - 1e-9;
    while (engine->time().time < end) engine->frame(dt);
  }
  void tap(const engine::GameObject& o) {
    const auto at = engine->screenCenter(o);
    engine->pointerDown(at);
    engine->pointerUp(at);
    engine->frame(1.0f / 60);
  }
};

}  // namespace enginetest
