// A frame of the silent sound device (its update and one short sound) after 0 to a million
// sounds played: the cost should not grow with what was played before.
#include <benchmark/benchmark.h>

#include "platform/engine/audio.h"

namespace {

constexpr double kFrame = 1.0 / 60;

engine::Pcm tone(double seconds) {
  engine::Pcm p;
  p.samples.assign(static_cast<std::size_t>(seconds * engine::Pcm::kSampleRate), 1000);
  return p;
}

void BM_SilentAudioFrame(benchmark::State& state) {
  engine::RecordingAudio audio;
  const engine::ClipId click{0}, music{1};
  audio.load(click, tone(0.08));
  audio.load(music, tone(30));
  audio.play(music, 0.5f, true);
  // The sounds of a long session: a click every few frames.
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    audio.play(click, 1, false);
    if (i % 4 == 0) audio.update(kFrame);
  }
  for (auto _ : state) {
    audio.update(kFrame);
    benchmark::DoNotOptimize(audio.play(click, 1, false));
  }
  state.counters["voices"] = static_cast<double>(audio.voices());
}
BENCHMARK(BM_SilentAudioFrame)->Arg(0)->Arg(1000)->Arg(50000)->Arg(1000000);

}  // namespace
