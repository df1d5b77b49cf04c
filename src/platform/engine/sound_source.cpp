// Sound sources play through the engine's sound device.
#include "platform/engine/sound_source.h"

#include "platform/engine/audio.h"
#include "platform/engine/world.h"

namespace engine {

void SoundSource::play() {
  // Clearing the delay here makes a delayed start fire only once, since onFrame skips a negative
  // delay.
  delay_ = -1;
  AudioBackend& audio = engine().audio();
  if (voice_ >= 0) audio.stop(voice_);
  voice_ = clip.valid() ? audio.play(clip, volume, loop) : -1;
}

void SoundSource::playDelayed(float seconds) {
  if (seconds <= 0) {
    play();
    return;
  }
  // A voice already sounding goes on until the delay runs out and play() replaces it.
  delay_ = seconds;
}

void SoundSource::playOneShot(ClipId other, float atVolume) {
  // The voice is not kept, so stop() and isPlaying() do not cover it.
  if (other.valid()) engine().audio().play(other, atVolume, false);
}

void SoundSource::stop() {
  delay_ = -1;
  if (voice_ >= 0) engine().audio().stop(voice_);
  voice_ = -1;
}

bool SoundSource::isPlaying() const { return delay_ >= 0 || (voice_ >= 0 && engine().audio().isPlaying(voice_)); }

void SoundSource::onFrame(float dt) {
  if (delay_ < 0) return;
  // With 0.05 s left and frames of 0.02 s, the third frame plays.
  delay_ -= dt;
  if (delay_ <= 0) play();
}

}  // namespace engine
