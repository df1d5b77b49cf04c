// The silent recording sound device.
#include "platform/engine/audio.h"

#include <algorithm>
#include <limits>

namespace engine {

// The length table grows to fit the id, and ids skipped on the way hold length 0.
void RecordingAudio::load(ClipId clip, const Pcm& pcm) {
  if (clip.id >= static_cast<int>(lengths_.size())) lengths_.resize(clip.id + 1, 0);
  lengths_[clip.id] = pcm.seconds();
}

int RecordingAudio::play(ClipId clip, float volume, bool loop) {
  if (!clip.valid()) return -1;
  // A clip that was never loaded counts as 0 seconds long: its voice plays until the next update()
  // unless it loops.
  const double len = clip.id < static_cast<int>(lengths_.size()) ? lengths_[clip.id] : 0;
  if (clip.id >= static_cast<int>(plays_.size())) plays_.resize(clip.id + 1, 0);
  ++plays_[clip.id];
  played_.push_back({clip.id, volume, loop, now_});
  if (played_.size() > kRecorded) played_.pop_front();
  // Handles count up and start again at 0 after the largest int; by then no voice that old plays.
  const int handle = nextHandle_;
  nextHandle_ = nextHandle_ == std::numeric_limits<int>::max() ? 0 : nextHandle_ + 1;
  voices_.push_back({handle, len, loop});
  return handle;
}

void RecordingAudio::stop(int voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.handle == voice; });
}

bool RecordingAudio::isPlaying(int voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.handle == voice; });
}

void RecordingAudio::setVolume(int, float) {}

void RecordingAudio::update(double dt) {
  now_ += dt;
  // Looping voices keep their time and end only through stop(). A 0.05 s clip with updates of 0.02
  // s has 0.03, then 0.01, then -0.01 s left, so it goes in the third.
  std::erase_if(voices_, [dt](Voice& v) {
    if (v.loop) return false;
    v.remaining -= dt;
    return v.remaining <= 0;
  });
}

// A clip with no plays may lie beyond the table's end, which counts as 0.
std::int64_t RecordingAudio::timesPlayed(ClipId clip) const {
  return clip.valid() && clip.id < static_cast<int>(plays_.size()) ? plays_[clip.id] : 0;
}

}  // namespace engine
