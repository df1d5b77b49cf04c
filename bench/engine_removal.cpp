// Removing many objects in one frame: the end-of-frame flush should grow with the objects, not
// with their square. Each object runs a sequence that waits.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/engine/engine.h"
#include "platform/log.h"

namespace {

struct Ticker : engine::Component {
  engine::Sequence tick() {
    for (;;) co_await engine::wait(1.0);
  }
  void onCreate() override { start(tick()); }
};

// Half of N objects go in one frame; with `under` they are all children of one panel.
void removeHalf(benchmark::State& state, bool under) {
  const int n = static_cast<int>(state.range(0));
  platform::Log log;
  log.toStderr(false);
  platform::ManualClock clock{platform::LocalTime{}};
  engine::RecordingAudio audio;
  engine::Engine e{engine::Services{nullptr, &clock, &log, &audio}, 1};
  e.registerScene("Bench", [](engine::Engine&) {});
  e.loadSceneNow("Bench");
  engine::GameObject* panel = under ? &e.create("panel") : nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<engine::GameObject*> made;
    made.reserve(n);
    for (int i = 0; i < n; ++i) {
      engine::GameObject& o = e.create("o", panel);
      o.add<Ticker>();
      made.push_back(&o);
    }
    e.frame(1.0f / 60);
    for (int i = 0; i < n; i += 2) e.remove(*made[i]);
    state.ResumeTiming();
    e.frame(1.0f / 60);  // the flush
    state.PauseTiming();
    for (int i = 1; i < n; i += 2) e.remove(*made[i]);
    e.frame(1.0f / 60);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
void BM_RemoveHalfInOneFrame(benchmark::State& state) { removeHalf(state, false); }
void BM_RemoveHalfOfOnePanelsChildren(benchmark::State& state) { removeHalf(state, true); }
BENCHMARK(BM_RemoveHalfInOneFrame)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity();
BENCHMARK(BM_RemoveHalfOfOnePanelsChildren)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity();

}  // namespace
