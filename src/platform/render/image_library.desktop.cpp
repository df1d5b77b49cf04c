// SDL_image, loaded when a picture is first decoded or saved instead of at start-up: with its
// codecs (TIFF, WebP, JPEG …) it costs the dynamic loader a few milliseconds before main. The game
// is not linked against it; these are the functions it calls, each handing on to the library's
// own. Without the library no picture decodes and no screenshot is written.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/lazy_library.h"

#ifndef HEXSPIN_IMAGE_SONAME
#define HEXSPIN_IMAGE_SONAME "libSDL2_image-2.0.so.0"
#endif

namespace {

platform::LazyLibrary& image() {
  static platform::LazyLibrary library(HEXSPIN_IMAGE_SONAME, "HEXSPIN_LIBSDL2_IMAGE");
  return library;
}

#define HEXSPIN_REAL(name) static auto* const real = image().function<decltype(name)>(#name)

}  // namespace

extern "C" {

int IMG_Init(int flags) {
  HEXSPIN_REAL(IMG_Init);
  if (!real) return SDL_SetError("%s", image().error().c_str()), 0;
  return real(flags);
}

SDL_Surface* IMG_Load_RW(SDL_RWops* source, int freeSource) {
  HEXSPIN_REAL(IMG_Load_RW);
  if (real) return real(source, freeSource);
  if (freeSource && source) SDL_RWclose(source);
  SDL_SetError("%s", image().error().c_str());
  return nullptr;
}

int IMG_SavePNG(SDL_Surface* surface, const char* file) {
  HEXSPIN_REAL(IMG_SavePNG);
  if (!real) return SDL_SetError("%s", image().error().c_str());
  return real(surface, file);
}

}  // extern "C"
