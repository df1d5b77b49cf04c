// A bare engine for unit tests: a recording sound device, a captured log, a fixed frame time.
#pragma once

#include <memory>
#include <optional>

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

// A component that awaits one answer and keeps it: start(get(future)), then read `got`.
template <typename T>
struct Awaiter : engine::Component {
  std::optional<T> got;
  engine::Sequence get(engine::Future<T> answer) { got = co_await answer; }
};

}  // namespace enginetest
