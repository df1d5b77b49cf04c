// One frame of the game scene while a ring is turning, headless (no drawing), and the same frame
// with the draw list taken as the window loop takes it; in microseconds.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "board/rings.h"
#include "level/game_manager.h"
#include "platform/clock.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/render/painter.h"
#include "platform/store/store.h"
#include "profile/record_store.h"
#include "profile/user.h"
#include "scenes/scenes.h"

namespace {

// Keys in memory: a frame of play reads the store but never writes it.
class MemoryStore final : public platform::KeyValueStore {
 public:
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const override {
    auto it = ints_.find(std::string(key));
    return it == ints_.end() ? fallback : it->second;
  }
  std::string getText(std::string_view key, std::string_view fallback) const override {
    auto it = texts_.find(std::string(key));
    return it == texts_.end() ? std::string(fallback) : it->second;
  }
  platform::StoredKind kindOf(std::string_view key) const override {
    if (ints_.count(std::string(key)) > 0) return platform::StoredKind::Int;
    return texts_.count(std::string(key)) > 0 ? platform::StoredKind::Text : platform::StoredKind::None;
  }
  platform::UpdateOutcome update(const Change& change) override {
    platform::WriteBatch batch;
    change(*this, batch);
    for (const auto& write : batch.writes()) {
      if (const auto* number = std::get_if<std::int32_t>(&write.value)) {
        texts_.erase(write.key);
        ints_[write.key] = *number;
      } else {
        ints_.erase(write.key);
        texts_[write.key] = std::get<std::string>(write.value);
      }
    }
    return batch.empty() ? platform::UpdateOutcome::Unchanged : platform::UpdateOutcome::Stored;
  }

 private:
  std::map<std::string, std::int32_t> ints_;
  std::map<std::string, std::string> texts_;
};

constexpr float kFrame = 1.0f / 60;

// The game scene after its start-up, on planet 0, level 0, the tutorial done and music on.
struct GameScene {
  platform::Log log;
  platform::ManualClock clock{platform::LocalTime{}};
  engine::RecordingAudio audio;
  MemoryStore store;
  std::unique_ptr<engine::Engine> engine;
  level::GameManager* gm = nullptr;

  GameScene() {
    log.toStderr(false);
    profile::storeUser(store, profile::firstRecord("bench"));
    store.setInt("hasTutorial", 1);
    engine = std::make_unique<engine::Engine>(engine::Services{&store, &clock, &log, &audio}, 3);
    scenes::registerAll(*engine);
    engine->loadSceneNow("Game");
    for (auto* o : engine->objects())
      if (auto* g = o->get<level::GameManager>()) gm = g;
    for (int i = 0; i < 5 * 60; ++i) frame();
  }
  void frame() {
    clock.advance(kFrame);
    engine->frame(kFrame);
  }
  // Starts a turn of ring 9 unless one is running; the budget never runs out.
  void keepTurning() {
    while (!gm->isTranslating) {
      gm->cantMoves = 1000;
      gm->gameHasFinished = false;
      gm->rotate(*board::ringOf(9));
      if (!gm->isTranslating) frame();
    }
  }
  // One frame of a turn, timed alone: starting the turn and moving the clock are left out.
  void timedFrame(benchmark::State& state) {
    state.PauseTiming();
    keepTurning();
    clock.advance(kFrame);
    state.ResumeTiming();
    engine->frame(kFrame);
  }
};

void GameFrameDuringRingMovement(benchmark::State& state) {
  GameScene scene;
  for (auto _ : state) {
    scene.timedFrame(state);
  }
  state.counters["objects"] = static_cast<double>(scene.engine->objects().size());
}
BENCHMARK(GameFrameDuringRingMovement)->Unit(benchmark::kMicrosecond);

void GameFrameWithDrawList(benchmark::State& state) {
  GameScene scene;
  engine::DrawList list;
  for (auto _ : state) {
    scene.timedFrame(state);
    benchmark::DoNotOptimize(scene.engine->takeDrawList(list));
  }
  state.counters["drawn"] = static_cast<double>(list.size());
}
BENCHMARK(GameFrameWithDrawList)->Unit(benchmark::kMicrosecond);

// The same frame drawn as the window draws it: composited onto a surface of the window's own
// format (X's 32-bit RGB), only the regions that changed.
void GameFramePainted(benchmark::State& state) {
  GameScene scene;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888);
  platform::Painter painter(surface, scene.engine->images(), scene.log);
  engine::DrawList list;
  scene.engine->takeDrawList(list);
  painter.paintChanges(list);
  long long pixels = 0, frames = 0;
  for (auto _ : state) {
    scene.timedFrame(state);
    scene.engine->takeDrawList(list);
    painter.paintChanges(list);
    pixels += painter.lastFrame().pixelsDrawn;
    ++frames;
  }
  state.counters["pixels"] = frames > 0 ? static_cast<double>(pixels) / frames : 0;
  SDL_FreeSurface(surface);
}
BENCHMARK(GameFramePainted)->Unit(benchmark::kMicrosecond);

}  // namespace
