// Decoding with SDL2_image: the header's size is checked first, then the surface becomes RGBA.
#include "platform/render/sdl_image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

Result<engine::Pixmap> SdlImageDecoder::decode(std::string_view bytes) const {
  // The first picture loads SDL_image and its PNG and JPEG decoders, once for every thread.
  static std::once_flag started;
  std::call_once(started, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
  const auto size = engine::encodedPictureSize(bytes);
  if (!size) return Error{"not a PNG or JPEG picture"};
  if (size->width > engine::kMaxPictureSide || size->height > engine::kMaxPictureSide)
    return Error{"picture of " + std::to_string(size->width) + "x" + std::to_string(size->height) + " px, more than " +
                 std::to_string(engine::kMaxPictureSide) + " a side"};
  // A file cut short decodes to a picture blank below the cut: no picture at all is better.
  if (!engine::encodedPictureIsWhole(bytes)) return Error{"picture cut short"};
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return Error{std::string("cannot read the picture: ") + SDL_GetError()};
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load_RW(rw, 1), SDL_FreeSurface);
  if (!loaded) return Error{std::string("picture does not decode: ") + IMG_GetError()};
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba) return Error{std::string("picture does not convert: ") + SDL_GetError()};
  // The header may lie; the decoded size is what counts.
  if (rgba->w > engine::kMaxPictureSide || rgba->h > engine::kMaxPictureSide || rgba->w <= 0 || rgba->h <= 0)
    return Error{"picture of a size out of bounds"};
  engine::Pixmap out(rgba->w, rgba->h);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y) std::memcpy(out.at(0, y), src + static_cast<std::size_t>(y) * rgba->pitch, row);
  return out;
}

}  // namespace platform
