// Reading a picture's size from its file header: PNG (IHDR) and JPEG (the first SOFn).
#include "platform/engine/image_decoder.h"

#include <cstdint>

namespace engine {

namespace {

std::uint32_t big16(std::string_view b, std::size_t at) {
  return (static_cast<std::uint8_t>(b[at]) << 8) | static_cast<std::uint8_t>(b[at + 1]);
}
std::uint32_t big32(std::string_view b, std::size_t at) { return (big16(b, at) << 16) | big16(b, at + 2); }

std::optional<PictureSize> sized(std::uint32_t w, std::uint32_t h) {
  if (w == 0 || h == 0 || w > 1u << 30 || h > 1u << 30) return std::nullopt;
  return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PictureSize> jpegSize(std::string_view b) {
  std::size_t at = 2;  // after SOI
  while (at + 4 <= b.size()) {
    if (static_cast<std::uint8_t>(b[at]) != 0xFF) return std::nullopt;
    const std::uint8_t marker = static_cast<std::uint8_t>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length
      at += 2;
      continue;
    }
    const std::uint32_t length = big16(b, at + 2);
    if (length < 2) return std::nullopt;
    // Start of frame: every SOFn but DHT (C4), JPG (C8) and DAC (CC).
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      return sized(big16(b, at + 7), big16(b, at + 5));
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end, or scan data before any frame
    at += 2 + length;
  }
  return std::nullopt;
}

bool pngIsWhole(std::string_view b) {
  std::size_t at = 8;  // after the signature
  while (at + 12 <= b.size()) {
    const std::uint64_t length = big32(b, at);
    const std::string_view type = b.substr(at + 4, 4);
    const std::uint64_t next = at + 12 + length;  // length, type, data, CRC
    if (next > b.size()) return false;
    if (type == "IEND") return true;
    at = static_cast<std::size_t>(next);
  }
  return false;
}

bool jpegIsWhole(std::string_view b) {
  std::size_t at = 2;  // after SOI
  while (at + 2 <= b.size()) {
    if (static_cast<std::uint8_t>(b[at]) != 0xFF) return false;
    const std::uint8_t marker = static_cast<std::uint8_t>(b[at + 1]);
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0xD9) return true;  // EOI
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    if (at + 4 > b.size()) return false;
    const std::uint32_t length = big16(b, at + 2);
    if (length < 2) return false;
    at += 2 + length;
    if (at > b.size()) return false;
    if (marker != 0xDA) continue;
    // Scan data runs to the next marker: an 0xFF not followed by 0x00 (a stuffed byte) or a restart.
    while (at + 1 < b.size()) {
      if (static_cast<std::uint8_t>(b[at]) == 0xFF) {
        const std::uint8_t after = static_cast<std::uint8_t>(b[at + 1]);
        if (after != 0x00 && !(after >= 0xD0 && after <= 0xD7) && after != 0xFF) break;
      }
      ++at;
    }
    if (at + 1 >= b.size()) return false;
  }
  return false;
}

}  // namespace

bool encodedPictureIsWhole(std::string_view b) {
  static constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
  if (b.size() >= 8 && b.substr(0, 8) == kPng) return pngIsWhole(b);
  if (b.size() >= 4 && static_cast<std::uint8_t>(b[0]) == 0xFF && static_cast<std::uint8_t>(b[1]) == 0xD8)
    return jpegIsWhole(b);
  return false;
}

std::optional<PictureSize> encodedPictureSize(std::string_view b) {
  static constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
  if (b.size() >= 24 && b.substr(0, 8) == kPng && b.substr(12, 4) == "IHDR") return sized(big32(b, 16), big32(b, 20));
  if (b.size() >= 4 && static_cast<std::uint8_t>(b[0]) == 0xFF && static_cast<std::uint8_t>(b[1]) == 0xD8)
    return jpegSize(b);
  return std::nullopt;
}

}  // namespace engine
