// The game's sounds: levels under -3 dBFS, lengths, clean edges, pitch direction, a seamless loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "art/art.h"

namespace {

// Synthesizes each game sound and judges it by its raw samples. The clips table feeds the tests
// that apply to the whole set, which measure through peakOf, while the pitch and seam tests call
// single sounds directly. Each use of make builds the sound anew, so no test depends on another.
constexpr int kMinus3dB = 23197;  // 32767 * 10^(-3/20)

struct Clip {
  std::string name;
  std::function<engine::Pcm()> make;
  double minSeconds;
  double maxSeconds;
  bool loops;
};

// Built once on first use and shared by the tests. A sound added here is covered by the level,
// length and edge checks.
const std::vector<Clip>& clips() {
  static const std::vector<Clip> all = {
      {"click", art::clickSound, 0.035, 0.045, false}, {"ring turn", art::ringTurnSound, 0.14, 0.16, false},
      {"point", art::pointSound, 0.15, 1.0, false},    {"win", art::winSound, 0.5, 3.0, false},
      {"lose", art::loseSound, 0.4, 2.0, false},       {"star", art::starSound, 0.2, 1.5, false},
      {"intro", art::introSound, 2.0, 3.0, false},     {"music", art::musicLoop, 8.0, 16.0, true},
  };
  return all;
}

int peakOf(const engine::Pcm& pcm, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int peak = 0;
  // The end is clamped to the clip, so the default covers all of it; an empty span gives 0.
  for (std::size_t i = from; i < std::min(to, pcm.samples.size()); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(pcm.samples[i])));
  }
  return peak;
}

// Pitch estimate from upward zero crossings over a span of seconds.
double pitchHz(const engine::Pcm& pcm, double from, double to) {
  // The span must start inside the clip, because b - a is unsigned and would wrap round if b were
  // smaller.
  const auto a = static_cast<std::size_t>(from * engine::Pcm::kSampleRate);
  const auto b = std::min(pcm.samples.size(), static_cast<std::size_t>(to * engine::Pcm::kSampleRate));
  int crossings = 0;
  // A plain wave crosses upwards once a cycle, so crossings divided by seconds give hertz.
  for (std::size_t i = a + 1; i < b; ++i) crossings += pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0;
  return crossings / (static_cast<double>(b - a) / engine::Pcm::kSampleRate);
}

TEST(ArtSounds, PeakUnderMinus3dBAndAudible) {
  for (const Clip& c : clips()) {
    const engine::Pcm pcm = c.make();
    EXPECT_LT(peakOf(pcm), kMinus3dB) << c.name;
    EXPECT_GT(peakOf(pcm), 3000) << c.name << " is too faint to hear";
  }
}

TEST(ArtSounds, LastAsLongAsTheirPart) {
  for (const Clip& c : clips()) {
    const double s = c.make().seconds();
    EXPECT_GE(s, c.minSeconds) << c.name;
    EXPECT_LE(s, c.maxSeconds) << c.name;
  }
}

TEST(ArtSounds, EffectsStartAndEndInSilence) {
  for (const Clip& c : clips()) {
    if (c.loops) continue;
    const engine::Pcm pcm = c.make();
    const std::size_t n = pcm.samples.size();
    // Looks at the first four samples only; a jump from silence to a high value is heard as a
    // click.
    EXPECT_LT(peakOf(pcm, 0, 4), 300) << c.name << " starts with a click";
    EXPECT_LT(peakOf(pcm, n - 4, n), 300) << c.name << " ends with a click";
  }
}

TEST(ArtSounds, MusicLoopsWithoutASeam) {
  const engine::Pcm music = art::musicLoop();
  const std::size_t n = music.samples.size();
  int largestStep = 0;
  for (std::size_t i = 1; i < n; ++i) {
    // The steepest step inside the music sets the limit for the seam, so the loop point may be no
    // rougher than the music itself.
    largestStep = std::max(largestStep, std::abs(music.samples[i] - music.samples[i - 1]));
  }
  const int seam = std::abs(music.samples[0] - music.samples[n - 1]);
  EXPECT_LE(seam, largestStep) << "the jump from the last sample to the first is a click";
  // At 90 beats a minute the loop is a whole number of beats.
  const double beats = music.seconds() / (60.0 / 90.0);
  // A beat lasts two thirds of a second, so 16 beats would be 10.67 seconds. The tolerance is a
  // hundredth of a beat.
  EXPECT_NEAR(beats, std::round(beats), 0.01);
}

TEST(ArtSounds, MusicStaysUnderTheEffects) {
  const int music = peakOf(art::musicLoop());
  for (const Clip& c : clips()) {
    if (c.loops) continue;
    // The music must peak below even the quietest effect.
    EXPECT_LT(music, peakOf(c.make())) << c.name;
  }
}

TEST(ArtSounds, PitchesGoTheirWay) {
  // Over 0.03 seconds one crossing is worth 33 Hz, so 880 Hz reads as about 867. The tolerance
  // accepts 24 to 28 crossings.
  EXPECT_NEAR(pitchHz(art::clickSound(), 0.005, 0.035), 860, 80) << "click near 880 Hz";
  const engine::Pcm point = art::pointSound();
  // The clip has to run past 0.15 seconds, or the later span holds no samples.
  EXPECT_GT(pitchHz(point, 0.15, 0.3), pitchHz(point, 0.0, 0.08) * 1.2) << "point rises";
  const engine::Pcm lose = art::loseSound();
  EXPECT_LT(pitchHz(lose, 0.5, 0.9), pitchHz(lose, 0.0, 0.15) / 1.2) << "lose falls";
}

TEST(ArtSounds, NoiseIsTheSameEveryTime) {
  EXPECT_EQ(art::ringTurnSound().samples, art::ringTurnSound().samples);
  EXPECT_EQ(art::introSound().samples, art::introSound().samples);
}

}  // namespace
