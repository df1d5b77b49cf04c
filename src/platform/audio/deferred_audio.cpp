// Clips and sounds held back until the sound device is there.
#include "platform/audio/deferred_audio.h"

namespace platform {

// Stands between the game and a sound device that may arrive late. Until attach() hands over a
// real backend, load() notes clip ids and play() queues a record; after that, calls are passed on.
// A handle given out early keeps working afterwards, because it is an index into waiting_, whose
// entries are never erased, and each entry remembers the voice the real device gave it.
DeferredAudio::Waiting* DeferredAudio::waiting(int voice) {
  const int i = voice - kWaitingBase;
  return i >= 0 && i < static_cast<int>(waiting_.size()) ? &waiting_[i] : nullptr;
}

const DeferredAudio::Waiting* DeferredAudio::waiting(int voice) const {
  const int i = voice - kWaitingBase;
  return i >= 0 && i < static_cast<int>(waiting_.size()) ? &waiting_[i] : nullptr;
}

void DeferredAudio::attach(std::unique_ptr<engine::AudioBackend> real, const engine::SoundBank& sounds) {
  if (real_ || !real) return;
  real_ = std::move(real);
  for (engine::ClipId c : clips_)
    if (c.valid() && c.id < sounds.count()) real_->load(c, sounds.pcm(c));
  // The ids have served their purpose; waiting_ stays, since the game still holds handles into it.
  clips_.clear();
  for (Waiting& w : waiting_)
    if (!w.stopped) w.realVoice = real_->play(w.clip, w.volume, w.loop);
}

void DeferredAudio::load(engine::ClipId clip, const engine::Pcm& pcm) {
  if (real_)
    real_->load(clip, pcm);
  else
    clips_.push_back(clip);
}

int DeferredAudio::play(engine::ClipId clip, float volume, bool loop) {
  if (real_) return real_->play(clip, volume, loop);
  if (!clip.valid()) return -1;
  waiting_.push_back({clip, volume, loop});
  // The first waiting sound gets 1 << 30 and the next one more; waiting() subtracts the base to
  // find the entry.
  return kWaitingBase + static_cast<int>(waiting_.size()) - 1;
}

void DeferredAudio::stop(int voice) {
  if (Waiting* w = waiting(voice)) {
    // Marked rather than erased, so later handles keep their index; attach() skips a marked entry.
    w->stopped = true;
    if (real_ && w->realVoice >= 0) real_->stop(w->realVoice);
    return;
  }
  if (real_) real_->stop(voice);
}

bool DeferredAudio::isPlaying(int voice) const {
  if (const Waiting* w = waiting(voice)) {
    if (w->stopped) return false;
    return real_ ? w->realVoice >= 0 && real_->isPlaying(w->realVoice) : true;
  }
  return real_ && real_->isPlaying(voice);
}

void DeferredAudio::setVolume(int voice, float volume) {
  if (Waiting* w = waiting(voice)) {
    w->volume = volume;
    if (real_ && w->realVoice >= 0) real_->setVolume(w->realVoice, volume);
    return;
  }
  if (real_) real_->setVolume(voice, volume);
}

void DeferredAudio::update(double dt) {
  if (real_) real_->update(dt);
}

}  // namespace platform
