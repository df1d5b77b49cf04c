// Sound sources: a clip with a volume that plays, plays later, loops and stops.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/images.h"

namespace engine {

class SoundSource : public Cloneable<SoundSource> {
 public:
  SoundSource() = default;
  SoundSource(ClipId c, float v = 1.0f, bool l = false) : clip(c), volume(v), loop(l) {}

  ClipId clip;
  float volume = 1;
  bool loop = false;

  // From the start (a clip already playing on this source starts over).
  void play();
  void playDelayed(float seconds);
  // Plays another clip once at a volume, without touching this source's own clip.
  void playOneShot(ClipId other, float atVolume);
  void stop();
  bool isPlaying() const;

  void onFrame(float dt) override;

 private:
  int voice_ = -1;
  float delay_ = -1;
};

}  // namespace engine
