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
    : samples_(static_cast<std::size_t>(std::max(0.0, std::round(seconds * kRate))), 0.0f), loop_(loop) {}

void Track::add(long index, double value) {
  const long n = static_cast<long>(samples_.size());
  // An empty track takes no samples, and the modulo below must not divide by zero.
  if (n == 0) return;
  if (loop_) {
    index %= n;
    // C++ keeps the sign in `%`, so a negative index needs a shift: with n = 100, -3 becomes 97.
    if (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  samples_[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

void Track::note(double start, double length, double hz, double amp, const Envelope& env, const Timbre& timbre) {
  const long first = static_cast<long>(std::lround(start * kRate));
  const long count = static_cast<long>(std::lround(length * kRate));
  // The phasors below turn by a constant step and cannot bend in pitch, so vibrato takes a
  // separate path.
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
    // When `ratios` is given it needs an entry for every amplitude.
    const double ratio = timbre.ratios.empty() ? static_cast<double>(k + 1) : timbre.ratios[k];
    if (hz * ratio >= kRate * 0.45) continue;  // keep clear of aliasing
    const double w = 2 * kPi * hz * ratio / kRate;
    // The fundamental (ratio 1) gets no extra fade. With decay 0.4, ratio 3 fades by exp(-4t),
    // down to 0.37 after a quarter of a second.
    const double fade = env.decay > 0 ? std::exp(-(ratio - 1) * 0.8 / env.decay / kRate) : 1;
    partials.push_back({1, 0, std::cos(w), std::sin(w), timbre.amps[k], 1, fade});
  }
  for (long i = 0; i < count; ++i) {
    double v = 0;
    for (Partial& p : partials) {
      v += p.amp * p.gain * p.im;
      // The new real part waits in `re` because the next line still needs the old one.
      const double re = p.re * p.stepRe - p.im * p.stepIm;
      p.im = p.re * p.stepIm + p.im * p.stepRe;
      p.re = re;
      p.gain *= p.fade;
    }
    add(first + i, amp * envelopeAt(env, i / kRate, length) * v);
  }
}

void Track::noteWithVibrato(long first, long count, double length, double hz, double amp, const Envelope& env,
                            const Timbre& timbre) {
  double phase = 0;  // in cycles of the fundamental, so vibrato bends every partial together
  for (long i = 0; i < count; ++i) {
    const double t = i / kRate;
    // A depth of 0.15 semitones moves the frequency by at most about 0.9 percent either way.
    const double bend = std::pow(2.0, timbre.vibratoDepth * std::sin(2 * kPi * timbre.vibratoHz * t) / 12);
    double v = 0;
    for (std::size_t k = 0; k < timbre.amps.size(); ++k) {
      const double ratio = timbre.ratios.empty() ? static_cast<double>(k + 1) : timbre.ratios[k];
      if (hz * ratio * bend >= kRate * 0.45) continue;
      const double fade = env.decay > 0 ? std::exp(-t * (ratio - 1) * 0.8 / env.decay) : 1;
      v += timbre.amps[k] * fade * std::sin(2 * kPi * phase * ratio);
    }
    add(first + i, amp * envelopeAt(env, t, length) * v);
    // Adding up the phase keeps the wave continuous while the frequency changes.
    phase += hz * bend / kRate;
  }
}

void Track::glide(double start, double length, double hz0, double hz1, double amp, const Envelope& env) {
  const long first = static_cast<long>(std::lround(start * kRate));
  const long count = static_cast<long>(std::lround(length * kRate));
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double t = i / kRate;
    // The glide moves by equal musical intervals in equal times, so both frequencies must be above
    // zero: 900 to 820 passes 859 Hz halfway.
    const double hz = hz0 * std::pow(hz1 / hz0, t / length);
    add(first + i, amp * envelopeAt(env, t, length) * std::sin(2 * kPi * phase));
    phase += hz / kRate;
  }
}

void Track::whoosh(double start, double length, const std::vector<double>& centres, double q, double amp,
                   std::uint32_t seed) {
  const long first = static_cast<long>(std::lround(start * kRate));
  const long count = static_cast<long>(std::lround(length * kRate));
  // A xorshift generator started at zero would stay at zero for good.
  std::uint32_t state = seed ? seed : 1u;
  double low = 0;
  double band = 0;
  const double damping = 1.0 / std::max(q, 0.1);
  for (long i = 0; i < count; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const double white = static_cast<double>(state) / 4294967295.0 * 2 - 1;
    // The centre frequency follows the sweep points linearly.
    const double pos = static_cast<double>(i) / std::max(count - 1, 1L) * (centres.size() - 1);
    // This needs at least two centres. With four, `pos` runs from 0 to 3; the cap keeps k at 2 on
    // the last sample, so k + 1 stays in range.
    const std::size_t k = std::min(static_cast<std::size_t>(pos), centres.size() - 2);
    const double centre = centres[k] + (centres[k + 1] - centres[k]) * (pos - k);
    // The cap on the centre holds f to about 1.18, as this filter form becomes unstable when f
    // grows large.
    const double f = 2 * std::sin(kPi * std::min(centre, kRate * 0.2) / kRate);
    // Chamberlin state-variable filter, band-pass output.
    low += f * band;
    const double high = white - low - damping * band;
    band += f * high;
    // A quick swell and a longer fall, like air pushed past.
    const double u = static_cast<double>(i) / count;
    // The swell peaks where u to the power 0.7 is one half, about 37 percent of the way through.
    const double shape = std::pow(std::sin(kPi * std::pow(u, 0.7)), 2);
    add(first + i, amp * shape * band);
  }
}

engine::Pcm finish(std::vector<float> samples, double peak, double fade) {
  float top = 0;
  for (float s : samples) top = std::max(top, std::abs(s));
  // A silent track stays silent instead of dividing by zero.
  const double scale = top > 0 ? peak / top : 0;
  const std::size_t n = samples.size();
  // Each fade covers at most half the samples, so the two never overlap.
  const std::size_t fadeCount = std::min(n / 2, static_cast<std::size_t>(std::max(0.0, fade) * kRate));
  engine::Pcm pcm;
  pcm.samples.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    double v = samples[i] * scale;
    if (fadeCount > 0) {
      const std::size_t edge = std::min(i, n - 1 - i);
      if (edge < fadeCount) v *= static_cast<double>(edge) / fadeCount;
    }
    const long s = std::lround(v * 32767.0);
    // The limit is about 0.7 of full scale, so a `peak` above that flattens the loudest samples.
    pcm.samples[i] = static_cast<std::int16_t>(std::clamp(s, -23000L, 23000L));
  }
  return pcm;
}

}  // namespace art::synth
