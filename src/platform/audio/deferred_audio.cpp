// Clips and sounds held back until the sound device and the clips' samples are there.
#include "platform/audio/deferred_audio.h"

#include <algorithm>

namespace platform {

DeferredAudio::~DeferredAudio() { opening_.cancel(); }

// A handle is kWaitingBase plus the index, so the third waiting sound has kWaitingBase + 2.
// Entries are never erased from waiting_, which keeps old handles pointing at their own sound.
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
  sounds_ = &sounds;
  real_ = std::move(real);
  takeReady();
}

// Clips go into the device first, then the sounds waiting for them start, so both can happen in
// one call.
void DeferredAudio::takeReady() {
  if (!real_ || !sounds_) return;
  std::erase_if(noted_, [this](engine::ClipId c) {
    // Clips the bank does not have are dropped from the list, as they could never become ready.
    if (!c.valid() || c.id >= sounds_->count()) return true;
    if (!sounds_->ready(c)) return false;
    real_->load(c, sounds_->pcm(c));
    if (c.id >= static_cast<int>(inDevice_.size())) inDevice_.resize(c.id + 1, false);
    inDevice_[c.id] = true;
    return true;
  });
  if (!someWaiting_) return;
  // Cleared, then set again if any sound still lacks its clip, so later frames skip the loop once
  // nothing waits.
  someWaiting_ = false;
  for (Waiting& w : waiting_) {
    // A sound stopped while waiting never starts. One that does start uses the volume last set on
    // it.
    if (w.stopped || w.realVoice >= 0) continue;
    if (inDevice(w.clip))
      w.realVoice = real_->play(w.clip, w.volume, w.loop);
    else
      someWaiting_ = true;
  }
}

void DeferredAudio::load(engine::ClipId clip, const engine::Pcm&) {
  if (!clip.valid()) return;
  if (std::find(noted_.begin(), noted_.end(), clip) == noted_.end()) noted_.push_back(clip);
  takeReady();
}

int DeferredAudio::play(engine::ClipId clip, float volume, bool loop) {
  if (real_ && inDevice(clip)) return real_->play(clip, volume, loop);
  if (!clip.valid()) return -1;
  waiting_.push_back({clip, volume, loop});
  someWaiting_ = true;
  return kWaitingBase + static_cast<int>(waiting_.size()) - 1;
}

void DeferredAudio::stop(int voice) {
  if (Waiting* w = waiting(voice)) {
    w->stopped = true;
    if (real_ && w->realVoice >= 0) real_->stop(w->realVoice);
    return;
  }
  if (real_) real_->stop(voice);
}

bool DeferredAudio::isPlaying(int voice) const {
  if (const Waiting* w = waiting(voice)) {
    if (w->stopped) return false;
    // A real voice exists only once a device does, so real_ needs no check here.
    return w->realVoice >= 0 ? real_->isPlaying(w->realVoice) : true;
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

// Either way real_ is set afterwards, so waiting sounds start and finish even without a sound
// device.
void DeferredAudio::settle(const Opened& opened) {
  if (opened) {
    real_ = *opened;
  } else {
    log_->write("audio: no sound device (" + opened.error() + "); playing silently");
    real_ = std::make_shared<engine::RecordingAudio>();
  }
}

void DeferredAudio::update(double dt) {
  // Asks ready() before get() so that the frame does not wait for the device; takeReady() then
  // uses it in this same update.
  if (!real_ && opening_.valid() && opening_.ready()) {
    settle(opening_.get());
    opening_ = {};
  }
  takeReady();
  if (real_) real_->update(dt);
}

}  // namespace platform
