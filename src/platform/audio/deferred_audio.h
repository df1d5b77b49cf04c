// A stand-in for the sound device until it has opened, so opening it never delays a frame: the
// device opens on the worker pool, and each clip goes into it once it is synthesised.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/images.h"
#include "platform/engine/workers.h"
#include "platform/log.h"
#include "platform/result.h"

namespace platform {

// Clips are noted when named and loaded into the real device from the bank once both are there:
// the device attached and the clip's samples ready (never waited for). A sound whose clip is not
// in the device yet waits, counting as playing, and starts when it is; everything else goes
// straight through. The frame's update() takes in what has become ready.
class DeferredAudio final : public engine::AudioBackend {
 public:
  using Opened = Result<std::shared_ptr<engine::AudioBackend>>;
  using Opener = std::function<Opened()>;
  DeferredAudio() = default;
  // Waits for a device still opening (it is then closed), so nothing runs on after this.
  ~DeferredAudio() override;

  // Attaches the device now; the clips come from `sounds`.
  void attach(std::unique_ptr<engine::AudioBackend> real, const engine::SoundBank& sounds);
  // Opens the device with `open` on the pool; the first update() after it has answered attaches
  // it, or, if it did not open, says so on the log and plays silently. A browser's sound can be
  // opened only on the page's own thread, so there it opens at once, on the calling main loop.
  void openInBackground(Opener open, const engine::SoundBank& sounds, Log& log,
                        engine::WorkerPool& pool = engine::workers());
  bool attached() const { return real_ != nullptr; }
  engine::AudioBackend* real() const { return real_.get(); }

  void load(engine::ClipId clip, const engine::Pcm& pcm) override;
  int play(engine::ClipId clip, float volume, bool loop) override;
  void stop(int voice) override;
  bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  void update(double dt) override;
  // The clips are only noted: they go into the device from the bank when ready.
  bool loadsLater() const override { return true; }

 private:
  // Handles given out for sounds that waited, far above what a device hands out.
  static constexpr int kWaitingBase = 1 << 30;
  struct Waiting {
    engine::ClipId clip;
    float volume;
    bool loop;
    bool stopped = false;
    int realVoice = -1;  // once started
  };
  // The waiting sound behind a handle given out for one, if it is one.
  Waiting* waiting(int voice);
  const Waiting* waiting(int voice) const;
  bool inDevice(engine::ClipId clip) const {
    return clip.id >= 0 && clip.id < static_cast<int>(inDevice_.size()) && inDevice_[clip.id];
  }
  // Loads the noted clips that are ready and starts the sounds that waited for them.
  void takeReady();

  const engine::SoundBank* sounds_ = nullptr;
  std::shared_ptr<engine::AudioBackend> real_;
  engine::Claimable<Opened> opening_;
  // Takes in what the device's opening gave: the device, or silence and a log line.
  void settle(const Opened& opened);
  Log* log_ = nullptr;
  std::vector<engine::ClipId> noted_;  // named, not yet in the device
  std::vector<bool> inDevice_;
  std::vector<Waiting> waiting_;
  bool someWaiting_ = false;  // a waiting sound has not started yet
};

}  // namespace platform
