// One engine frame with 200 sprites and its draw list, still and moving, and one offscreen
// render of such a frame at 720x1280.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/clock.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/render/offscreen.h"

namespace {

// Builds one scene of disc sprites, with or without a component that moves each of them, and times
// three things on it. Two benchmarks step the engine and take the draw list in each iteration, and
// differ only in whether the sprites move. The third takes a single list up front and times only
// drawing it offscreen.
constexpr int kSprites = 200;

// Drifts its object in a small circle, so every frame draws something new.
class Drift : public engine::Component {
 public:
  explicit Drift(float phase) : phase_(phase) {}
  void onFrame(float dt) override {
    t_ += dt;
    object().position.x = home_.x + 0.1f * std::cos(t_ + phase_);
    object().position.y = home_.y + 0.1f * std::sin(t_ + phase_);
  }
  // The circle's centre has to be read before onFrame first overwrites the position.
  void onStart() override { home_ = object().position; }

 private:
  float phase_;
  float t_ = 0;
  engine::Vec3 home_;
};

engine::Pixmap disc(int size) {
  engine::Pixmap p(size, size);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measured from the pixel's centre, hence the half.
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      std::uint8_t* px = p.at(x, y);
      px[0] = 230;
      px[1] = 160;
      px[2] = 0;
      // Opaque inside r - 1, clear from r on, and a one-pixel ramp between for a smooth edge. For
      // size 64, r is 32, and d = 31.25 gives 255 * 0.75, cut to 191.
      px[3] = d < r - 1 ? 255 : (d < r ? static_cast<std::uint8_t>(255 * (r - d)) : 0);
    }
  return p;
}

// The engine holds pointers to the clock, log and audio, so it is declared after them: built last
// and destroyed first.
struct Scene {
  platform::Log log;
  platform::ManualClock clock{platform::LocalTime{}};
  engine::RecordingAudio audio;
  engine::Engine engine{engine::Services{nullptr, &clock, &log, &audio}, 1};

  explicit Scene(bool moving) {
    log.toStderr(false);
    engine.registerScene("Bench", [moving](engine::Engine& e) {
      const auto img = e.images().get("disc", [] { return disc(64); });
      for (int i = 0; i < kSprites; ++i) {
        auto& o = e.create("sprite" + std::to_string(i));
        // Ten columns by twenty rows: sprite 137 is column 7, row 13, at x = -2.5 + 3.85 = 1.35
        // and y = -4.5 + 5.85 = 1.35.
        o.position = {-2.5f + (i % 10) * 0.55f, -4.5f + (i / 10) * 0.45f, 0};
        o.sprite.emplace();
        o.sprite->image = img;
        // Neighbours get different orders, 0 to 6, so creation order is not already draw order.
        o.sprite->order = i % 7;
        if (moving) o.add<Drift>(static_cast<float>(i));
      }
    });
    engine.loadSceneNow("Bench");
    // One frame is run here so that first-frame work stays out of the timed loops.
    engine.frame(1.0f / 60);
  }
};

void BM_EngineFrame200SpritesStill(benchmark::State& state) {
  Scene s(false);
  engine::DrawList list;
  for (auto _ : state) {
    s.engine.frame(1.0f / 60);
    benchmark::DoNotOptimize(s.engine.takeDrawList(list));
  }
}
BENCHMARK(BM_EngineFrame200SpritesStill)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame200SpritesMoving(benchmark::State& state) {
  Scene s(true);
  engine::DrawList list;
  for (auto _ : state) {
    s.engine.frame(1.0f / 60);
    benchmark::DoNotOptimize(s.engine.takeDrawList(list));
  }
}
BENCHMARK(BM_EngineFrame200SpritesMoving)->Unit(benchmark::kMicrosecond);

void BM_OffscreenRender200Sprites(benchmark::State& state) {
  Scene s(true);
  auto screen = platform::Offscreen::open(s.engine.images(), s.log);
  if (!screen) {
    state.SkipWithError(screen.error().c_str());
    return;
  }
  // Taken once, so the loop redraws the same picture and no engine time is counted.
  const engine::DrawList list = s.engine.drawList();
  (*screen)->draw(list);  // textures are made on the first draw
  for (auto _ : state) (*screen)->draw(list);
}
BENCHMARK(BM_OffscreenRender200Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
