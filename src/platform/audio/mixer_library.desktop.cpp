// SDL_mixer, loaded when the sound device first opens (after the first frame) instead of at
// start-up: with its decoders (FluidSynth, FLAC, Opus, Vorbis, mpg123 …) it costs the dynamic loader
// several milliseconds before main. The game is not linked against it; these are the functions it
// calls, each handing on to the library's own. Without the library the device does not open and the
// game plays silently.
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/lazy_library.h"

#ifndef HEXSPIN_MIXER_SONAME
#define HEXSPIN_MIXER_SONAME "libSDL2_mixer-2.0.so.0"
#endif

namespace {

platform::LazyLibrary& mixer() {
  static platform::LazyLibrary library(HEXSPIN_MIXER_SONAME, "HEXSPIN_LIBSDL2_MIXER");
  return library;
}

#define HEXSPIN_REAL(name) static auto* const real = mixer().function<decltype(name)>(#name)

}  // namespace

extern "C" {

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  HEXSPIN_REAL(Mix_OpenAudio);
  if (!real) return SDL_SetError("%s", mixer().error().c_str());
  return real(frequency, format, channels, chunksize);
}

void Mix_CloseAudio(void) {
  HEXSPIN_REAL(Mix_CloseAudio);
  if (real) real();
}

int Mix_AllocateChannels(int count) {
  HEXSPIN_REAL(Mix_AllocateChannels);
  return real ? real(count) : 0;
}

Mix_Chunk* Mix_QuickLoad_RAW(Uint8* samples, Uint32 bytes) {
  HEXSPIN_REAL(Mix_QuickLoad_RAW);
  return real ? real(samples, bytes) : nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
  HEXSPIN_REAL(Mix_FreeChunk);
  if (real) real(chunk);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  HEXSPIN_REAL(Mix_PlayChannel);
  return real ? real(channel, chunk, loops) : -1;
}

int Mix_Volume(int channel, int volume) {
  HEXSPIN_REAL(Mix_Volume);
  return real ? real(channel, volume) : 0;
}

int Mix_HaltChannel(int channel) {
  HEXSPIN_REAL(Mix_HaltChannel);
  return real ? real(channel) : 0;
}

int Mix_Playing(int channel) {
  HEXSPIN_REAL(Mix_Playing);
  return real ? real(channel) : 0;
}

}  // extern "C"
