// In a browser the sound belongs to the page's own thread (its audio context lives there), so the
// device opens at once on the main loop that asks, never on a worker.
#include "platform/audio/deferred_audio.h"

namespace platform {

void DeferredAudio::openInBackground(Opener open, const engine::SoundBank& sounds, Log& log, engine::WorkerPool&) {
  if (real_ || opening_.valid()) return;
  sounds_ = &sounds;
  log_ = &log;
  settle(open());
}

}  // namespace platform
