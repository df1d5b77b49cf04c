// SDL2_mixer playback of the game's synthesised clips.
#include "platform/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform {

namespace {
// Plays clips through SDL2_mixer channels. open() starts SDL's audio subsystem and then the mixer,
// load() keeps a stereo chunk for each clip id, and play() puts a chunk on a free channel. The
// handle it returns is turned back into a channel by channelOf() whenever stop(), isPlaying() or
// setVolume() is called. Impl owns the chunks and the device and takes them down in reverse order.
constexpr int kChannels = 32;
// A voice handle is the channel plus a generation, so a stale handle never stops a newer sound.
constexpr int kChannelBits = 8;

// ALSA prints its own complaints on stderr when there is no sound card; the one log line the
// caller writes says the same. Holds stderr on /dev/null while it lives.
class QuietStderr {
 public:
  // Redirects the process's descriptor 2, so output from C libraries is silenced too. Flushing
  // first lets text written earlier still come out.
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    // Without a saved copy stderr could not be restored, so it is then left alone.
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    // Anything buffered meanwhile goes to /dev/null too, before the real stderr returns.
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
  struct Clip {
    std::vector<std::int16_t> stereo;  // owned: the chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  std::vector<Clip> clips;
  std::vector<int> voiceOnChannel = std::vector<int>(kChannels, -1);
  int generation = 0;
  bool open = false;
  bool audioStarted = false;

  // Channels halt before their chunks are freed, and the mixer closes last. The two flags let a
  // half-finished open() undo just the steps that succeeded.
  ~Impl() {
    if (open) {
      Mix_HaltChannel(-1);
      for (Clip& c : clips)
        if (c.chunk) Mix_FreeChunk(c.chunk);
      Mix_CloseAudio();
    }
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Generation 3 on channel 5 makes handle 3 * 256 + 5 = 773. Masking gives 5 back, and the handle
  // counts only while voiceOnChannel[5] is still 773; otherwise the result is -1.
  int channelOf(int voice) const {
    if (voice < 0) return -1;
    const int ch = voice & ((1 << kChannelBits) - 1);
    return ch < kChannels && voiceOnChannel[ch] == voice ? ch : -1;
  }
};

MixerAudio::MixerAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MixerAudio::~MixerAudio() = default;

Result<std::unique_ptr<MixerAudio>> MixerAudio::open() {
  auto impl = std::make_unique<Impl>();
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{SDL_GetError()};
  impl->audioStarted = true;
  if (Mix_OpenAudio(engine::Pcm::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) return Error{Mix_GetError()};
  impl->open = true;
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(impl)));
}

void MixerAudio::load(engine::ClipId clip, const engine::Pcm& pcm) {
  if (!clip.valid()) return;
  auto& clips = impl_->clips;
  // Growing moves the Clip entries but not their sample buffers, so existing chunks keep pointing
  // at valid memory.
  if (clip.id >= static_cast<int>(clips.size())) clips.resize(clip.id + 1);
  Impl::Clip& c = clips[clip.id];
  // The old chunk must go before its buffer is resized: SDL_mixer halts channels still playing a
  // chunk when it is freed, so none reads the old samples.
  if (c.chunk) {
    Mix_FreeChunk(c.chunk);
    c.chunk = nullptr;
  }
  // An empty clip leaves the chunk null, which makes play() return -1.
  if (pcm.samples.empty()) return;
  c.stereo.resize(pcm.samples.size() * 2);
  for (std::size_t i = 0; i < pcm.samples.size(); ++i) c.stereo[2 * i] = c.stereo[2 * i + 1] = pcm.samples[i];
  c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.stereo.data()),
                              static_cast<Uint32>(c.stereo.size() * sizeof(std::int16_t)));
}

int MixerAudio::play(engine::ClipId clip, float volume, bool loop) {
  if (!clip.valid() || clip.id >= static_cast<int>(impl_->clips.size())) return -1;
  Mix_Chunk* chunk = impl_->clips[clip.id].chunk;
  if (!chunk) return -1;
  const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return -1;
  // A channel keeps its volume from the previous sound, so it is set on each play.
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // 22 bits of generation shifted by 8 stay below 1 << 30, so a handle is never negative.
  impl_->generation = (impl_->generation + 1) & 0x3FFFFF;
  const int voice = (impl_->generation << kChannelBits) | ch;
  impl_->voiceOnChannel[ch] = voice;
  return voice;
}

void MixerAudio::stop(int voice) {
  const int ch = impl_->channelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  impl_->voiceOnChannel[ch] = -1;
}

bool MixerAudio::isPlaying(int voice) const {
  const int ch = impl_->channelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerAudio::setVolume(int voice, float volume) {
  const int ch = impl_->channelOf(voice);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

std::unique_ptr<engine::AudioBackend> openAudioOrSilence(Log& log) {
  auto mixer = MixerAudio::open();
  if (mixer) return std::move(mixer).value();
  log.write("audio: no sound device (" + mixer.error() + "); playing silently");
  return std::make_unique<engine::RecordingAudio>();
}

}  // namespace platform
