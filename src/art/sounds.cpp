// The game's sounds, synthesised at start-up: soft effects, a chime, the intro and the music loop.
#include <array>
#include <utility>

#include "art/art.h"
#include "art/synth.h"

namespace art {
namespace {

using synth::Envelope;
using synth::noteHz;
using synth::Timbre;
using synth::Track;

// A warm, rounded voice for melodies (mostly fundamental, a touch of 2nd and 3rd).
const Timbre kSoft{{1.0, 0.18, 0.06}, {}, 0, 0};
// A brighter voice for the win fanfare.
const Timbre kBright{{1.0, 0.35, 0.18, 0.08}, {}, 0, 0};
// Bell partials for chimes.
const Timbre kBell{{1.0, 0.35, 0.18, 0.06}, {1.0, 2.0, 2.76, 5.4}, 0, 0};

}  // namespace

engine::Pcm clickSound() {
  Track t(0.040);
  t.glide(0, 0.040, 900, 820, 1.0, {0.002, 0.010, 0.008});
  return t.finish(0.5, 0.002);
}

engine::Pcm ringTurnSound() {
  Track t(0.150);
  t.whoosh(0, 0.150, {500, 1400, 1900, 900}, 1.6, 1.0, 0x7A11Eu);
  return t.finish(0.45, 0.004);
}

engine::Pcm pointSound() {
  Track t(0.42);
  const Envelope env{0.004, 0.12, 0.04};
  t.note(0.0, 0.20, noteHz(79), 0.8, env, kSoft);   // G5
  t.note(0.09, 0.33, noteHz(84), 1.0, env, kSoft);  // C6
  return t.finish(0.55);
}

engine::Pcm winSound() {
  Track t(1.6);
  // C major rising through two octaves, the last note held over a soft chord.
  const std::array<int, 6> notes = {72, 76, 79, 84, 88, 91};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const double at = i * 0.085;
    const double len = 1.6 - at;
    t.note(at, len, noteHz(notes[i]), i + 1 == notes.size() ? 0.9 : 0.7, {0.004, 0.35, 0.3}, kBright);
  }
  for (int n : {60, 64, 67}) t.note(0.42, 1.18, noteHz(n), 0.25, {0.08, 0.6, 0.4}, kSoft);
  return t.finish(0.6);
}

engine::Pcm loseSound() {
  Track t(1.15);
  // G, E flat, C falling (C minor), the last note long with a slow sigh of vibrato.
  const Envelope env{0.01, 0.25, 0.08};
  t.note(0.00, 0.30, noteHz(67), 0.8, env, kSoft);
  t.note(0.18, 0.32, noteHz(63), 0.8, env, kSoft);
  Timbre sigh = kSoft;
  sigh.vibratoHz = 5;
  sigh.vibratoDepth = 0.15;
  t.note(0.36, 0.79, noteHz(60), 0.9, {0.01, 0.4, 0.3}, sigh);
  t.note(0.36, 0.79, noteHz(48), 0.3, {0.02, 0.5, 0.3}, kSoft);
  return t.finish(0.5);
}

engine::Pcm starSound() {
  Track t(0.9);
  t.note(0.0, 0.9, noteHz(88), 0.8, {0.003, 0.28, 0.3}, kBell);     // E6
  t.note(0.06, 0.84, noteHz(95), 0.35, {0.003, 0.22, 0.3}, kBell);  // B6 shimmer
  return t.finish(0.5);
}

engine::Pcm introSound() {
  Track t(2.6);
  // A pad swelling under a rising pentatonic sparkle that gathers pace.
  for (int n : {48, 55, 64, 67, 74}) t.note(0.0, 2.6, noteHz(n), 0.22, {1.1, 0, 1.2}, kSoft);
  const std::array<int, 11> rise = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};
  double at = 0.15;
  double step = 0.2;
  for (int n : rise) {
    t.note(at, 2.6 - at, noteHz(n), 0.32, {0.004, 0.3, 0.35}, kBell);
    at += step;
    step *= 0.86;
  }
  t.whoosh(0.3, 2.2, {3000, 6000, 9000}, 3.0, 0.06, 0x1A7B0u);
  return t.finish(0.5, 0.01);
}

engine::Pcm musicLoop() {
  // 90 beats a minute, four bars of four: 16 beats, 10.67 s. Notes that ring past the end wrap
  // round to the start, so the loop joins without a seam.
  constexpr double kBeat = 60.0 / 90.0;
  Track t(16 * kBeat, true);

  // Chords, one a bar: C add9, A minor 7, F major 7, G with a sixth.
  const std::array<std::array<int, 4>, 4> chords = {
      {{48, 55, 62, 64}, {45, 52, 55, 60}, {41, 48, 57, 64}, {43, 50, 59, 64}}};
  const Envelope pad{0.9, 0, 0.9};
  for (int bar = 0; bar < 4; ++bar) {
    const double at = bar * 4 * kBeat;
    for (std::size_t k = 1; k < 4; ++k) {
      t.note(at, 4 * kBeat + 0.6, noteHz(chords[bar][k]), 0.09, pad, kSoft);
    }
    // The bass on beats one and three.
    t.note(at, 2 * kBeat, noteHz(chords[bar][0]), 0.28, {0.02, 0.5, 0.2}, kSoft);
    t.note(at + 2 * kBeat, 2 * kBeat, noteHz(chords[bar][0] + 12), 0.16, {0.02, 0.4, 0.2}, kSoft);
  }

  // A plucked pentatonic melody (C D E G A), beats from the start of the loop.
  struct Step {
    double beat;
    int midi;
  };
  const std::array<Step, 20> melody = {{{0, 76},    {1, 79},  {2, 81},   {2.5, 79}, {3, 76},    {4, 72},   {5, 76},
                                        {6, 74},    {7, 72},  {7.5, 69}, {8, 69},   {9, 72},    {10, 74},  {11, 76},
                                        {11.5, 79}, {12, 81}, {13, 79},  {14, 74},  {14.5, 76}, {15.5, 74}}};
  const Envelope pluck{0.006, 0.35, 0.25};
  for (const Step& s : melody) t.note(s.beat * kBeat, 1.4, noteHz(s.midi), 0.3, pluck, kSoft);
  // Sparse high twinkles an octave up, on the off-beats of every other bar.
  for (const Step& s : {Step{1.5, 88}, Step{3.5, 91}, Step{9.5, 93}, Step{11.5, 91}}) {
    t.note(s.beat * kBeat, 1.2, noteHz(s.midi), 0.07, {0.004, 0.3, 0.3}, kBell);
  }
  return t.finish(0.3, 0);
}

}  // namespace art
