// The sound device as the engine sees it: the mixer in a window, a silent recorder headless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/images.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void load(ClipId clip, const Pcm& pcm) = 0;
  // Starts a clip; returns a voice handle (negative when it could not play).
  virtual int play(ClipId clip, float volume, bool loop) = 0;
  virtual void stop(int voice) = 0;
  virtual bool isPlaying(int voice) const = 0;
  virtual void setVolume(int voice, float volume) = 0;
  // Called once a frame with the real or simulated frame time.
  virtual void update(double /*dt*/) {}
  // Whether load() ignores the samples for now because the clips are read from the bank later:
  // then nobody waits for a clip's synthesis when it is named.
  virtual bool loadsLater() const { return false; }
};

// Plays nothing and remembers what was played: what the headless backend and the tests hear, and
// what a window falls back on without a sound device. It holds only the voices still playing, a
// count of plays for each clip, and the last kRecorded plays in full, so a long run stays as cheap
// and as small as a short one.
class RecordingAudio final : public AudioBackend {
 public:
  static constexpr std::size_t kRecorded = 1024;
  struct Played {
    int clip;
    float volume;
    bool loop;
    double at;  // seconds of audio time since start
  };
  void load(ClipId clip, const Pcm& pcm) override;
  int play(ClipId clip, float volume, bool loop) override;
  void stop(int voice) override;
  bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  void update(double dt) override;

  // The most recent plays, oldest first: all of them up to kRecorded, then the last kRecorded.
  const std::deque<Played>& played() const { return played_; }
  // Every play of the clip since the start, however many.
  std::int64_t timesPlayed(ClipId clip) const;
  // Voices still playing (looping ones until stopped).
  std::size_t voices() const { return voices_.size(); }

 private:
  struct Voice {
    int handle;
    double remaining;
    bool loop;
  };
  std::vector<double> lengths_;
  std::vector<std::int64_t> plays_;  // by clip id
  std::vector<Voice> voices_;        // playing only
  std::deque<Played> played_;
  int nextHandle_ = 0;
  double now_ = 0;
};

}  // namespace engine
