// The game's own mixer: clips playing at once, each at its volume, summed into stereo frames.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// Mono 16-bit clips in, interleaved stereo 16-bit frames out, at the clips' own rate. Not
// thread-safe: the sound device's owner holds the device's lock around every call.
class VoiceMixer {
 public:
  static constexpr int kVoices = 32;

  // Sets or replaces a clip's samples; voices that were playing it stop.
  void load(int clip, const std::vector<std::int16_t>& samples);
  // A voice handle, or -1 when the clip is unknown or silent or every voice is busy. A handle
  // stays unique when its voice is reused, so a stale one never stops a newer sound.
  int play(int clip, float volume, bool loop);
  void stop(int voice);
  bool isPlaying(int voice) const;
  void setVolume(int voice, float volume);
  // Writes `frames` frames (left, right) of every playing voice summed and clamped; a voice that
  // reaches the end of its clip stops, a looping one starts it again.
  void mix(std::int16_t* out, int frames);

 private:
  struct Voice {
    int handle = -1;  // -1 while free
    int clip = -1;
    std::size_t at = 0;  // next sample
    int volume = 0;      // 0..kFullVolume
    bool loop = false;
  };
  static constexpr int kFullVolume = 128;
  static int level(float volume);
  int slotOf(int voice) const;

  std::vector<std::vector<std::int16_t>> clips_;
  std::array<Voice, kVoices> voices_{};
  std::vector<std::int32_t> sum_;
  int generation_ = 0;
};

}  // namespace platform
