// A bare engine over a real SQLite store in a temp dir, for components that read and write the
// store: a manual clock at a fixed local time, a recording sound device, a captured log.
// Each test registers its own scenes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/clock.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"

namespace enginetest {

// 2024-03-10 12:00:00 at UTC+01:00: where the fixture's clock starts.
inline platform::LocalTime storedStartTime() { return *platform::parseLocalTime("2024-03-10T12:00:00+01:00"); }

class StoredEngineTest : public ::testing::Test {
 protected:
  // Opens DIR/store.db and makes the engine over it, seeded with `seed`; a store that does not
  // open fails the test (call through ASSERT_NO_FATAL_FAILURE).
  void makeEngine(std::uint64_t seed) {
    log.toStderr(false);
    log.capture(true);
    auto opened = platform::SqliteStore::open(dir.file("store.db"), log);
    ASSERT_TRUE(opened.ok()) << opened.error();
    store = std::move(opened).value();
    engine = std::make_unique<engine::Engine>(engine::Services{store.get(), &clock, &log, &audio}, seed);
  }

  testing_support::TempDir dir;
  platform::Log log;
  std::unique_ptr<platform::SqliteStore> store;
  platform::ManualClock clock{storedStartTime()};
  engine::RecordingAudio audio;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace enginetest
