// Voices of the game's mixer: handles, volumes, looping and the summing of samples.
#include "platform/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// A voice handle is its slot plus a generation.
constexpr int kSlotBits = 8;
}  // namespace

// Turns a volume into whole steps, so mix() works in integers: 0.5 becomes 64, and anything above
// 1 becomes 128.
int VoiceMixer::level(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * kFullVolume));
}

// The low 8 bits name the slot, but the whole handle must match the one stored there; a voice that
// ended or was replaced gives -1.
int VoiceMixer::slotOf(int voice) const {
  if (voice < 0) return -1;
  const int slot = voice & ((1 << kSlotBits) - 1);
  return slot < kVoices && voices_[slot].handle == voice ? slot : -1;
}

void VoiceMixer::load(int clip, const std::vector<std::int16_t>& samples) {
  if (clip < 0) return;
  if (clip >= static_cast<int>(clips_.size())) clips_.resize(clip + 1);
  // Voices on the old samples are freed first, so none keeps a position that the new clip may not
  // have.
  for (Voice& v : voices_)
    if (v.clip == clip) v = Voice{};
  clips_[clip] = samples;
}

int VoiceMixer::play(int clip, float volume, bool loop) {
  if (clip < 0 || clip >= static_cast<int>(clips_.size()) || clips_[clip].empty()) return -1;
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.handle < 0; });
  if (free == voices_.end()) return -1;
  generation_ = (generation_ + 1) & 0x3FFFFF;
  const int slot = static_cast<int>(free - voices_.begin());
  *free = Voice{(generation_ << kSlotBits) | slot, clip, 0, level(volume), loop};
  return free->handle;
}

void VoiceMixer::stop(int voice) {
  if (const int slot = slotOf(voice); slot >= 0) voices_[slot] = Voice{};
}

bool VoiceMixer::isPlaying(int voice) const { return slotOf(voice) >= 0; }

void VoiceMixer::setVolume(int voice, float volume) {
  if (const int slot = slotOf(voice); slot >= 0) voices_[slot].volume = level(volume);
}

void VoiceMixer::mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  sum_.assign(static_cast<std::size_t>(frames), 0);
  for (Voice& v : voices_) {
    if (v.handle < 0) continue;
    const std::vector<std::int16_t>& samples = clips_[v.clip];
    for (int f = 0; f < frames; ++f) {
      // Going back to 0 is enough for a loop, because play() refuses empty clips and load() frees
      // the voices of a clip it replaces.
      if (v.at >= samples.size()) {
        if (!v.loop) break;
        v.at = 0;
      }
      // A sample of 10000 at volume 64 adds 10000 * 64 / 128 = 5000. Even 32 voices at full level
      // fit easily in 32 bits.
      sum_[f] += samples[v.at++] * v.volume / kFullVolume;
    }
    // Freed in the same call that used the last sample, so the slot is ready for the next play().
    if (!v.loop && v.at >= samples.size()) v = Voice{};
  }
  for (int f = 0; f < frames; ++f) {
    const auto s = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[f], -32768, 32767));
    out[2 * f] = s;
    out[2 * f + 1] = s;
  }
}

}  // namespace platform
