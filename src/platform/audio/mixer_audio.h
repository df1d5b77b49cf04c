// Sound through SDL2_mixer, and the choice between it and the silent recorder.
#pragma once

#include <memory>

#include "platform/engine/audio.h"
#include "platform/log.h"
#include "platform/result.h"

namespace platform {

// 44100 Hz stereo 16-bit output; each mono clip becomes a stereo chunk, each playing voice a
// mixer channel. Voice handles stay unique when a channel is reused for another clip.
class MixerAudio final : public engine::AudioBackend {
 public:
  static Result<std::unique_ptr<MixerAudio>> open();
  ~MixerAudio() override;

  void load(engine::ClipId clip, const engine::Pcm& pcm) override;
  int play(engine::ClipId clip, float volume, bool loop) override;
  void stop(int voice) override;
  bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;

 private:
  struct Impl;
  explicit MixerAudio(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The mixer when the sound device opens; otherwise the silent recorder, said in one log line.
std::unique_ptr<engine::AudioBackend> openAudioOrSilence(Log& log);

}  // namespace platform
