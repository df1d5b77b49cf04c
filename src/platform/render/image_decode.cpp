// Decoding with SDL2_image and converting to RGBA bytes in R, G, B, A order.
#include "platform/render/image_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform {
namespace {

// Turns encoded bytes into an RGBA pixmap in two stages. probeSize reads the claimed width and
// height from the header through be and le, and decodeImage lets SDL_image decode only when both
// are within 1 and kMaxDecodedSide. A format the probe does not know is therefore refused even if
// SDL_image could read it. be and le do not check bounds, so their callers test the length first.
std::uint32_t be(const std::string& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}
std::uint32_t le(const std::string& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The picture's size from its header, before anything is decoded: a small file may claim a huge
// picture. Nothing for formats not probed here.
std::optional<std::pair<std::uint32_t, std::uint32_t>> probeSize(const std::string& b) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return std::pair{be(b, 16, 4), be(b, 20, 4)};
  if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return std::pair{le(b, 6, 2), le(b, 8, 2)};
  if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) {
    // A negative height marks rows stored top down. It is widened to 64 bits before negating
    // because -2147483648 has no positive 32-bit counterpart.
    const auto h = static_cast<std::int32_t>(le(b, 22, 4));
    return std::pair{le(b, 18, 4), static_cast<std::uint32_t>(h < 0 ? -static_cast<std::int64_t>(h) : h)};
  }
  if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
    // JPEG: walk the segments to the first start-of-frame.
    std::size_t at = 2;
    // The deepest read below is the byte at + 8, which this bound keeps inside the string.
    while (at + 9 < b.size()) {
      if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
      const unsigned marker = static_cast<unsigned char>(b[at + 1]);
      // Extra 0xFF bytes may pad a marker, so step over them one at a time.
      if (marker == 0xFF) {
        ++at;
        continue;
      }
      // The length counts its own two bytes but not the marker's, hence the step of 2 + length.
      // Even a length of 0 moves at forward, so the walk ends.
      const std::uint32_t length = be(b, at + 2, 2);
      // C4, C8 and CC lie in this range but do not start a frame.
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        return std::pair{be(b, at + 7, 2), be(b, at + 5, 2)};
      at += 2 + length;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<engine::Pixmap> decodeImage(const std::string& bytes) {
  const auto size = probeSize(bytes);
  if (!size || size->first == 0 || size->second == 0 || size->first > kMaxDecodedSide ||
      size->second > kMaxDecodedSide) {
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return std::nullopt;
  // The 1 makes SDL_image close rw, on failure too, so no path here frees it.
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (loaded == nullptr) return std::nullopt;
  // The decoder's size is checked as well, since it need not agree with the probed header.
  if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxDecodedSide || loaded->h > kMaxDecodedSide) {
    SDL_FreeSurface(loaded);
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return std::nullopt;
  engine::Pixmap out(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Row by row, because the surface's pitch may be wider than w * 4.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(out.at(0, y),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace platform
