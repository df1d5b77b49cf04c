// On the desktop the sound device opens on the worker pool, off the frames (some drivers take a
// tenth of a second to answer).
#include "platform/audio/deferred_audio.h"

namespace platform {

void DeferredAudio::openInBackground(Opener open, const engine::SoundBank& sounds, Log& log, engine::WorkerPool& pool) {
  if (real_ || opening_.valid()) return;
  sounds_ = &sounds;
  log_ = &log;
  opening_ = engine::Claimable<Opened>::post(pool, std::move(open));
}

}  // namespace platform
