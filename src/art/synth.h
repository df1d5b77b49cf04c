// A tiny synthesiser for the game's sounds: notes with envelopes, noise, and safe output levels.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/pixmap.h"

namespace art::synth {

inline constexpr double kRate = engine::Pcm::kSampleRate;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midi);

// How a note's loudness moves: rise over `attack`, then fall exponentially with time constant
// `decay` (0 = hold), and fade out over the last `release` seconds of the note.
struct Envelope {
  double attack = 0.005;
  double decay = 0.3;
  double release = 0.05;
};

// The mix of harmonics in a note: amplitudes of partials 1, 2, 3, ... (ratio 1, 2, 3, ...),
// or of the given ratios when `ratios` is not empty (bells and chimes).
struct Timbre {
  std::vector<double> amps = {1.0};
  std::vector<double> ratios;
  double vibratoHz = 0;
  double vibratoDepth = 0;  // in semitones
};

// A score of notes over `seconds`; `loop` makes notes that run past the end wrap to the start, so
// the sound repeats without a seam. Notes are kept as little generators and played out a short
// block at a time when the sound is finished, so no whole-length buffer of floats is ever held.
class Track {
 public:
  Track(double seconds, bool loop = false);
  void note(double start, double length, double hz, double amp, const Envelope& env, const Timbre& timbre = {});
  // A pitch glide from hz0 to hz1 over the note (for blips).
  void glide(double start, double length, double hz0, double hz1, double amp, const Envelope& env);
  // Band-passed noise whose centre sweeps through `centres` (Hz, evenly over the length); the
  // noise comes from a fixed seed so the sound is the same every time.
  void whoosh(double start, double length, const std::vector<double>& centres, double q, double amp,
              std::uint32_t seed);

  // Scales the sound so its peak is `peak` (0..1 of full scale), fades the first and last `fade`
  // seconds (0 for loops) and converts to 16-bit samples.
  engine::Pcm finish(double peak, double fade = 0.003) const;

 private:
  // One note: its first sample, its length in samples, and a maker of a generator that gives the
  // note's samples one after another from the first.
  struct Voice {
    long first;
    long count;
    std::function<std::function<double()>()> start;
  };
  void play(const std::function<void(long from, const std::vector<float>& block)>& take) const;
  void noteWithVibrato(long first, long count, double length, double hz, double amp, const Envelope& env,
                       const Timbre& timbre);
  long length_;
  bool loop_;
  std::vector<Voice> voices_;
};

}  // namespace art::synth
