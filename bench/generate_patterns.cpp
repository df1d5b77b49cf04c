// How long generating the five patterns of a level takes, at planets 0, 5, 10, 20 and 30, for the
// first and the last level of the planet; counters show how often the bounded draws gave way.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/pattern_generator.h"
#include "level/engine_random_source.h"
#include "platform/engine/random.h"

namespace {

std::vector<board::Chobi> gemKinds() {
  std::vector<board::Chobi> out;
  for (int i = 0; i < 8; ++i) out.emplace_back("gem" + std::to_string(i), i);
  return out;
}

std::vector<board::Chobi> fillerKinds() {
  return {board::Chobi("relleno", {10}), board::Chobi("relleno", {11}), board::Chobi("relleno", {12})};
}

void GeneratePatterns(benchmark::State& state) {
  const int planet = static_cast<int>(state.range(0));
  const int level = static_cast<int>(state.range(1));
  const auto gems = gemKinds();
  const auto relleno = fillerKinds();
  engine::Random random(42);
  level::EngineRandomSource source(random);
  board::GenerationStats stats;
  for (auto _ : state) {
    auto patterns = board::generatePatterns({planet, level, planet}, gems, relleno, source, &stats);
    benchmark::DoNotOptimize(patterns);
  }
  const double levels = static_cast<double>(state.iterations());
  state.counters["startFallbacks/level"] = stats.startFallbacks / levels;
  state.counters["reassignments/level"] = stats.reassignments / levels;
  state.counters["targetFallbacks/level"] = stats.targetFallbacks / levels;
}

BENCHMARK(GeneratePatterns)
    ->ArgNames({"planet", "level"})
    ->ArgsProduct({{0, 5, 10, 20, 30}, {0, 9}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
