// Headless scene flows: every scene registered on a seeded engine, a real SQLite store in a
// temporary directory, a manual clock that moves with the frames, a recording sound device and a
// captured log. Taps go through the engine's input like a finger on the screen. The engine is held
// whole behind flow_fixture.cpp: a test sees the World the scenes see, and a test of input or of
// the draw list asks for fullEngine() and includes engine.h itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/engine/answers.h"
#include "platform/engine/audio.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/fwd.h"
#include "platform/engine/game_object.h"
#include "platform/engine/images.h"
#include "platform/engine/random.h"
#include "platform/engine/sequence.h"
#include "platform/engine/world.h"
#include "platform/log.h"
#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"
#include "scenes/scenes.h"

namespace flowtest {

// 2024-03-10 12:00:00 at UTC+01:00: the local time every flow starts at.
inline platform::LocalTime startTime() { return *platform::parseLocalTime("2024-03-10T12:00:00+01:00"); }

class Flow {
 public:
  explicit Flow(std::uint64_t seed = 7, float frameTime = 1.0f / 60) : Flow(seed, frameTime, std::string()) {}
  // Over the store of a folder that already exists (another process's flow, say), which this flow
  // leaves in place; an empty `folder` makes a temporary one that goes with the flow.
  Flow(std::uint64_t seed, float frameTime, std::string folder);
  ~Flow();
  Flow(const Flow&) = delete;
  Flow& operator=(const Flow&) = delete;

  engine::World& engine() { return *world_; }
  // The whole engine, for tests of input, keys, printers and the draw list (include engine.h).
  engine::Engine& fullEngine() { return *engine_; }
  platform::KeyValueStore& store() { return *store_; }
  // The SQLite store itself, for tests that fail or kill its writes (setWriteHook).
  platform::SqliteStore& sqlite() { return *store_; }
  platform::ManualClock& clock() { return clock_; }
  platform::Log& log() { return log_; }
  engine::RecordingAudio& audio() { return *audio_; }
  float frameTime() const { return dt_; }
  std::string storePath() const { return folder_ + "/store.db"; }
  const std::string& folder() const { return folder_; }

  // Loads a scene at once, as the app does at launch.
  void load(const std::string& scene);
  void launch() { load(scenes::kLaunch); }
  // Quits: the engine and the store are closed (relaunch() starts again), so that another process
  // can open the store alone.
  void quit();
  // Quits and starts the game again: a new engine over the same store file, opened anew. The
  // scene registry is fresh; nothing is loaded until launch() or load().
  void relaunch();

  // Fixed frames until `seconds` of game time have passed; the local clock moves with them.
  void run(double seconds) {
    const double end = world_->time().time + seconds - 1e-9;
    while (world_->time().time < end) frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void frame();
  // Runs frames until `done` holds (at most `limit` seconds); false when it never did.
  template <typename Pred>
  bool runUntil(Pred done, double limit = 30) {
    const double end = world_->time().time + limit;
    while (!done()) {
      if (world_->time().time >= end) return false;
      frame();
    }
    return true;
  }

  // Presses and lets go at the centre of the named object, then runs one frame. Fails (with what
  // was hit instead) unless that object, shown, is the topmost tappable one at that point.
  ::testing::AssertionResult tap(const std::string& name);

  engine::GameObject* find(const std::string& name) const { return world_->find(name); }
  bool shown(const std::string& name) const {
    engine::GameObject* o = world_->find(name);
    return o != nullptr && o->activeInHierarchy();
  }
  const std::string& scene() const { return world_->sceneName(); }
  // The name of the image an object's sprite shows ("" without one).
  std::string imageOf(const std::string& name) const {
    engine::GameObject* o = world_->find(name);
    if (o == nullptr || !o->sprite || !o->sprite->image.valid()) return "";
    return world_->images().name(o->sprite->image);
  }
  // How often the clip made under `clipName` (ui::clip's name, e.g. "click") has been played.
  int timesPlayed(const std::string& clipName) const {
    const engine::ClipId id = world_->sounds().find(clipName);
    return id.valid() ? audio_->timesPlayed(id) : 0;
  }
  // The highest serial of the current objects: every object a later scene load makes is above it.
  std::uint64_t newestSerial() const {
    std::uint64_t newest = 0;
    for (auto* o : world_->objects()) newest = std::max(newest, o->serial());
    return newest;
  }
  // True when every object now in the scene was made after `serial` (a scene load happened).
  bool allNewerThan(std::uint64_t serial) const {
    for (auto* o : world_->objects())
      if (o->serial() <= serial && !o->keepOnLoad) return false;
    return true;
  }

 private:
  void openStore();
  void makeEngine();

  std::optional<testing_support::TempDir> dir_;
  std::uint64_t seed_;
  float dt_;
  std::string folder_;
  platform::Log log_;
  platform::ManualClock clock_{startTime()};
  std::unique_ptr<platform::SqliteStore> store_;
  std::unique_ptr<engine::RecordingAudio> audio_;
  std::unique_ptr<engine::Engine> engine_;
  engine::World* world_ = nullptr;  // the same engine, as the scenes see it
};

// Every local key as text, for "no key changed" checks.
inline std::string keySnapshot(const platform::KeyValueStore& s) {
  std::string out;
  for (const char* k : {"user", "lastLifeUsed", "gamesOutbox"})
    out += std::string(k) + "=" + s.getText(k, "<absent>") + "\n";
  for (const char* k : {"currentPlanetPattern", "currentLevel", "hasTutorial", "SoundOn", "HasIntro"})
    out += std::string(k) + "=" +
           (s.has(k) ? std::to_string(s.getInt(k, std::numeric_limits<std::int32_t>::min())) : "<absent>") + "\n";
  return out;
}

}  // namespace flowtest
