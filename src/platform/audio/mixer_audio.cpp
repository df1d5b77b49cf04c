// Playback of the game's synthesised clips on SDL2's sound device, mixed by the game itself.
#include "platform/audio/mixer_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "platform/audio/voice_mixer.h"

namespace platform {

namespace {

// ALSA prints its own complaints on stderr when there is no sound card; the one log line the
// caller writes says the same. Holds stderr on /dev/null while it lives.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

struct MixerAudio::Impl {
  SDL_AudioDeviceID device = 0;
  bool audioStarted = false;
  VoiceMixer mixer;

  ~Impl() {
    if (device) SDL_CloseAudioDevice(device);
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The device's thread asks for the next stretch of sound.
  static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
    static_cast<Impl*>(self)->mixer.mix(reinterpret_cast<std::int16_t*>(stream),
                                        bytes / static_cast<int>(2 * sizeof(std::int16_t)));
  }
};

namespace {

// Holds the device's lock, so the game and the device's thread never touch the voices at once.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

MixerAudio::MixerAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MixerAudio::~MixerAudio() = default;

Result<std::unique_ptr<MixerAudio>> MixerAudio::open() {
  auto impl = std::make_unique<Impl>();
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{SDL_GetError()};
  impl->audioStarted = true;
  SDL_AudioSpec want{};
  want.freq = engine::Pcm::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Impl::fill;
  want.userdata = impl.get();
  // No changes allowed: SDL converts to whatever the hardware takes, so clips keep their pitch.
  SDL_AudioSpec have{};
  impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!impl->device) return Error{SDL_GetError()};
  SDL_PauseAudioDevice(impl->device, 0);
  return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(impl)));
}

void MixerAudio::load(engine::ClipId clip, const engine::Pcm& pcm) {
  if (!clip.valid()) return;
  DeviceLock lock(impl_->device);
  impl_->mixer.load(clip.id, pcm.samples);
}

int MixerAudio::play(engine::ClipId clip, float volume, bool loop) {
  if (!clip.valid()) return -1;
  DeviceLock lock(impl_->device);
  return impl_->mixer.play(clip.id, volume, loop);
}

void MixerAudio::stop(int voice) {
  DeviceLock lock(impl_->device);
  impl_->mixer.stop(voice);
}

bool MixerAudio::isPlaying(int voice) const {
  DeviceLock lock(impl_->device);
  return impl_->mixer.isPlaying(voice);
}

void MixerAudio::setVolume(int voice, float volume) {
  DeviceLock lock(impl_->device);
  impl_->mixer.setVolume(voice, volume);
}

std::unique_ptr<engine::AudioBackend> openAudioOrSilence(Log& log) {
  auto mixer = MixerAudio::open();
  if (mixer) return std::move(mixer).value();
  log.write("audio: no sound device (" + mixer.error() + "); playing silently");
  return std::make_unique<engine::RecordingAudio>();
}

}  // namespace platform
