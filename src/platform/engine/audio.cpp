// The silent recording sound device.
#include "platform/engine/audio.h"

namespace engine {

void RecordingAudio::load(ClipId clip, const Pcm& pcm) {
  if (clip.id >= static_cast<int>(lengths_.size())) lengths_.resize(clip.id + 1, 0);
  lengths_[clip.id] = pcm.seconds();
}

int RecordingAudio::play(ClipId clip, float volume, bool loop) {
  if (!clip.valid()) return -1;
  const double len = clip.id < static_cast<int>(lengths_.size()) ? lengths_[clip.id] : 0;
  played_.push_back({clip.id, volume, loop, now_});
  voices_.push_back({clip.id, len, loop, true});
  return static_cast<int>(voices_.size()) - 1;
}

void RecordingAudio::stop(int voice) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].playing = false;
}

bool RecordingAudio::isPlaying(int voice) const {
  return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].playing;
}

void RecordingAudio::setVolume(int, float) {}

void RecordingAudio::update(double dt) {
  now_ += dt;
  for (auto& v : voices_) {
    if (!v.playing || v.loop) continue;
    v.remaining -= dt;
    if (v.remaining <= 0) v.playing = false;
  }
}

int RecordingAudio::timesPlayed(ClipId clip) const {
  int n = 0;
  for (auto& p : played_) n += p.clip == clip.id;
  return n;
}

}  // namespace engine
