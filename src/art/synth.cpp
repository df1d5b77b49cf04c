// The sound synthesiser: enveloped notes, pitch glides, swept noise and output levelling.
#include "art/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art::synth {
namespace {

// Every sound is built by adding samples into one float buffer: the note, glide and whoosh methods
// compute one value per sample and hand it to `add`, which wraps or drops positions outside the
// buffer. Sounds therefore mix, and may be written in any order. `finish` comes last: it scales
// the whole mix to the wanted peak, fades the ends and converts to 16 bits. Because of that
// scaling, the `amp` arguments only set the balance between sounds in the same track.
constexpr double kPi = std::numbers::pi;

// Loudness of a note `t` seconds in, of total `length`.
double envelopeAt(const Envelope& env, double t, double length) {
  if (t < 0 || t >= length) return 0;
  double v = 1;
  // A quarter sine climbs from 0 and levels out at 1, so it meets the decay without a step.
  if (env.attack > 0 && t < env.attack) v = std::sin(0.5 * kPi * t / env.attack);
  // Decay is counted from the end of the attack, where the factor is exactly 1; one `decay` later
  // it is about 0.37.
  if (env.decay > 0 && t > env.attack) v *= std::exp(-(t - env.attack) / env.decay);
  const double left = length - t;
  // The release multiplies what is left instead of replacing it, so the note reaches silence at
  // its end even if attack and release overlap.
  if (env.release > 0 && left < env.release) v *= std::sin(0.5 * kPi * left / env.release);
  return v;
}

}  // namespace

// Twelve equal steps double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Track::Track(double seconds, bool loop)
    : length_(static_cast<long>(std::max(0.0, std::round(seconds * kRate)))), loop_(loop) {}

void Track::note(double start, double length, double hz, double amp, const Envelope& env, const Timbre& timbre) {
  const long first = static_cast<long>(std::lround(start * kRate));
  const long count = static_cast<long>(std::lround(length * kRate));
  if (timbre.vibratoHz > 0) {
    noteWithVibrato(first, count, length, hz, amp, env, timbre);
    return;
  }
  // Each partial is a phasor turned by a fixed step a sample, and fades by a fixed factor a
  // sample (higher partials die away faster, as in struck and plucked sounds).
  struct Partial {
    double re, im, stepRe, stepIm, amp, gain, fade;
  };
  std::vector<Partial> partials;
  for (std::size_t k = 0; k < timbre.amps.size(); ++k) {
    const double ratio = timbre.ratios.empty() ? static_cast<double>(k + 1) : timbre.ratios[k];
    if (hz * ratio >= kRate * 0.45) continue;  // keep clear of aliasing
    const double w = 2 * kPi * hz * ratio / kRate;
    const double fade = env.decay > 0 ? std::exp(-(ratio - 1) * 0.8 / env.decay / kRate) : 1;
    partials.push_back({1, 0, std::cos(w), std::sin(w), timbre.amps[k], 1, fade});
  }
  voices_.push_back({first, count, [partials, amp, env, length]() -> std::function<double()> {
                       return [partials, amp, env, length, i = 0L]() mutable {
                         double v = 0;
                         for (Partial& p : partials) {
                           v += p.amp * p.gain * p.im;
                           const double re = p.re * p.stepRe - p.im * p.stepIm;
                           p.im = p.re * p.stepIm + p.im * p.stepRe;
                           p.re = re;
                           p.gain *= p.fade;
                         }
                         return amp * envelopeAt(env, i++ / kRate, length) * v;
                       };
                     }});
}

void Track::noteWithVibrato(long first, long count, double length, double hz, double amp, const Envelope& env,
                            const Timbre& timbre) {
  voices_.push_back({first, count, [length, hz, amp, env, timbre]() -> std::function<double()> {
                       // The phase is in cycles of the fundamental, so vibrato bends every partial together.
                       return [length, hz, amp, env, timbre, phase = 0.0, i = 0L]() mutable {
                         const double t = i++ / kRate;
                         const double bend =
                             std::pow(2.0, timbre.vibratoDepth * std::sin(2 * kPi * timbre.vibratoHz * t) / 12);
                         double v = 0;
                         for (std::size_t k = 0; k < timbre.amps.size(); ++k) {
                           const double ratio = timbre.ratios.empty() ? static_cast<double>(k + 1) : timbre.ratios[k];
                           if (hz * ratio * bend >= kRate * 0.45) continue;
                           const double fade = env.decay > 0 ? std::exp(-t * (ratio - 1) * 0.8 / env.decay) : 1;
                           v += timbre.amps[k] * fade * std::sin(2 * kPi * phase * ratio);
                         }
                         phase += hz * bend / kRate;
                         return amp * envelopeAt(env, t, length) * v;
                       };
                     }});
}

void Track::glide(double start, double length, double hz0, double hz1, double amp, const Envelope& env) {
  const long first = static_cast<long>(std::lround(start * kRate));
  const long count = static_cast<long>(std::lround(length * kRate));
  voices_.push_back({first, count, [length, hz0, hz1, amp, env]() -> std::function<double()> {
                       return [length, hz0, hz1, amp, env, phase = 0.0, i = 0L]() mutable {
                         const double t = i++ / kRate;
                         const double hz = hz0 * std::pow(hz1 / hz0, t / length);
                         const double v = amp * envelopeAt(env, t, length) * std::sin(2 * kPi * phase);
                         phase += hz / kRate;
                         return v;
                       };
                     }});
}

void Track::whoosh(double start, double length, const std::vector<double>& centres, double q, double amp,
                   std::uint32_t seed) {
  const long first = static_cast<long>(std::lround(start * kRate));
  const long count = static_cast<long>(std::lround(length * kRate));
  const double damping = 1.0 / std::max(q, 0.1);
  voices_.push_back({first, count, [count, centres, damping, amp, seed]() -> std::function<double()> {
                       return [count, centres, damping, amp, state = seed ? seed : 1u, low = 0.0, band = 0.0,
                               i = 0L]() mutable {
                         state ^= state << 13;
                         state ^= state >> 17;
                         state ^= state << 5;
                         const double white = static_cast<double>(state) / 4294967295.0 * 2 - 1;
                         // The centre frequency follows the sweep points linearly.
                         const double pos = static_cast<double>(i) / std::max(count - 1, 1L) * (centres.size() - 1);
                         const std::size_t k = std::min(static_cast<std::size_t>(pos), centres.size() - 2);
                         const double centre = centres[k] + (centres[k + 1] - centres[k]) * (pos - k);
                         const double f = 2 * std::sin(kPi * std::min(centre, kRate * 0.2) / kRate);
                         // Chamberlin state-variable filter, band-pass output.
                         low += f * band;
                         const double high = white - low - damping * band;
                         band += f * high;
                         // A quick swell and a longer fall, like air pushed past.
                         const double u = static_cast<double>(i++) / count;
                         const double shape = std::pow(std::sin(kPi * std::pow(u, 0.7)), 2);
                         return amp * shape * band;
                       };
                     }});
}

namespace {

constexpr long kBlock = 4096;

long floorDiv(long a, long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

// Plays every voice out a block at a time, in the order the voices were written, and hands each
// mixed block to `take`. A looping voice that wraps round the end plays as several laps, each
// with its own generator, so every sample of the mix adds up in the same order as it would in a
// whole-length buffer and comes out the same to the last bit.
void Track::play(const std::function<void(long from, const std::vector<float>& block)>& take) const {
  const long n = length_;
  struct Lap {
    long m;
    std::function<double()> next;
    long at;  // the voice's index of the next sample `next` gives
  };
  std::vector<std::vector<Lap>> laps(voices_.size());
  std::vector<float> block;
  for (long from = 0; from < n; from += kBlock) {
    const long to = std::min(n, from + kBlock);
    block.assign(static_cast<std::size_t>(to - from), 0.0f);
    for (std::size_t v = 0; v < voices_.size(); ++v) {
      const Voice& voice = voices_[v];
      // Sample i of the voice lands on first + i, wrapped into the loop by laps m of n samples.
      const long mLo = loop_ ? floorDiv(voice.first - to, n) : 0;
      const long mHi = loop_ ? floorDiv(voice.count + voice.first - from, n) + 1 : 0;
      for (long m = mLo; m <= mHi; ++m) {
        const long i0 = std::max(0L, from - voice.first + m * n);
        const long i1 = std::min(voice.count, to - voice.first + m * n);
        if (i0 >= i1) continue;
        auto lap = std::find_if(laps[v].begin(), laps[v].end(), [m](const Lap& l) { return l.m == m; });
        if (lap == laps[v].end()) {
          laps[v].push_back({m, voice.start(), 0});
          lap = laps[v].end() - 1;
        }
        while (lap->at < i0) {
          lap->next();
          ++lap->at;
        }
        for (long i = i0; i < i1; ++i, ++lap->at) {
          block[static_cast<std::size_t>(voice.first + i - m * n - from)] += static_cast<float>(lap->next());
        }
      }
      std::erase_if(laps[v], [&voice](const Lap& l) { return l.at >= voice.count; });
    }
    take(from, block);
  }
}

engine::Pcm Track::finish(double peak, double fade) const {
  // Once through for the peak, and again for the samples themselves.
  float top = 0;
  play([&top](long, const std::vector<float>& block) {
    for (float s : block) top = std::max(top, std::abs(s));
  });
  const double scale = top > 0 ? peak / top : 0;
  const std::size_t n = static_cast<std::size_t>(length_);
  const std::size_t fadeCount = std::min(n / 2, static_cast<std::size_t>(std::max(0.0, fade) * kRate));
  engine::Pcm pcm;
  pcm.samples.resize(n);
  play([&](long from, const std::vector<float>& block) {
    for (std::size_t k = 0; k < block.size(); ++k) {
      const std::size_t i = static_cast<std::size_t>(from) + k;
      double v = block[k] * scale;
      if (fadeCount > 0) {
        const std::size_t edge = std::min(i, n - 1 - i);
        if (edge < fadeCount) v *= static_cast<double>(edge) / fadeCount;
      }
      const long s = std::lround(v * 32767.0);
      pcm.samples[i] = static_cast<std::int16_t>(std::clamp(s, -23000L, 23000L));
    }
  });
  return pcm;
}

}  // namespace art::synth
