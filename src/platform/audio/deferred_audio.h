// A stand-in for the sound device until it has opened, so opening it never delays the first frame.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/audio.h"

namespace platform {

// Before attach(): clips are noted and sounds wait (a waiting sound counts as playing). On
// attach(): the clips are loaded into the real device from the bank and the waiting sounds start;
// after it, everything goes straight through.
class DeferredAudio final : public engine::AudioBackend {
 public:
  void attach(std::unique_ptr<engine::AudioBackend> real, const engine::SoundBank& sounds);
  bool attached() const { return real_ != nullptr; }
  engine::AudioBackend* real() const { return real_.get(); }

  void load(engine::ClipId clip, const engine::Pcm& pcm) override;
  int play(engine::ClipId clip, float volume, bool loop) override;
  void stop(int voice) override;
  bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  void update(double dt) override;
  // Until attach() the clips are only noted: the device takes them from the bank then.
  bool loadsLater() const override { return real_ == nullptr; }

 private:
  // Handles given out before attach, far above what a device hands out.
  static constexpr int kWaitingBase = 1 << 30;
  struct Waiting {
    engine::ClipId clip;
    float volume;
    bool loop;
    bool stopped = false;
    int realVoice = -1;  // once attached
  };
  // The waiting sound behind a handle given out before attach, if it is one.
  Waiting* waiting(int voice);
  const Waiting* waiting(int voice) const;

  std::unique_ptr<engine::AudioBackend> real_;
  std::vector<engine::ClipId> clips_;
  std::vector<Waiting> waiting_;
};

}  // namespace platform
