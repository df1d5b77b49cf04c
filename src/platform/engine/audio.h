// The sound device as the engine sees it: the mixer in a window, a silent recorder headless.
#pragma once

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
};

// Plays nothing, remembers everything: what the headless backend and the tests hear.
class RecordingAudio final : public AudioBackend {
 public:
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

  const std::vector<Played>& played() const { return played_; }
  int timesPlayed(ClipId clip) const;

 private:
  struct Voice {
    int clip;
    double remaining;
    bool loop;
    bool playing;
  };
  std::vector<double> lengths_;
  std::vector<Voice> voices_;
  std::vector<Played> played_;
  double now_ = 0;
};

}  // namespace engine
