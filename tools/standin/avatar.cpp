// Draws an avatar with anti-aliased shapes and writes it as PNG.
#include "standin/avatar.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace standin {
namespace {

// Turns a seed into a face and an image into PNG bytes. drawAvatar() hashes the seed, picks
// colours and hair length from different bits, and has Painter lay shapes over each other from
// back to front. A shape is a function giving the distance to its edge, with sizes as fractions of
// the side, so the drawing scales. encodePng() works on any filled Rgba. Nothing is kept between
// calls: the same seed and side give the same pixels.
struct Colour {
  float r, g, b;
};

// The lengths of these tables are repeated as the % values in drawAvatar(); change both together.
constexpr Colour kBackgrounds[] = {{0.62f, 0.80f, 0.98f}, {0.99f, 0.80f, 0.60f}, {0.72f, 0.90f, 0.72f},
                                   {0.93f, 0.74f, 0.90f}, {0.99f, 0.90f, 0.55f}, {0.70f, 0.84f, 0.86f}};
constexpr Colour kSkins[] = {
    {0.99f, 0.86f, 0.74f}, {0.94f, 0.76f, 0.60f}, {0.80f, 0.60f, 0.44f}, {0.62f, 0.43f, 0.30f}, {0.45f, 0.31f, 0.22f}};
constexpr Colour kHair[] = {
    {0.15f, 0.11f, 0.09f}, {0.42f, 0.26f, 0.14f}, {0.86f, 0.66f, 0.32f}, {0.66f, 0.24f, 0.12f}, {0.30f, 0.30f, 0.36f}};
constexpr Colour kShirts[] = {
    {0.20f, 0.42f, 0.78f}, {0.86f, 0.30f, 0.34f}, {0.22f, 0.62f, 0.46f}, {0.52f, 0.34f, 0.72f}, {0.95f, 0.58f, 0.18f}};

// 32-bit FNV-1a. Unsigned overflow wraps as intended, and unsigned char keeps bytes above 127 from
// being sign-extended.
std::uint32_t hashOf(const std::string& text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

class Painter {
 public:
  // Keeps a reference, so the image must outlive the painter.
  Painter(Rgba& image) : image_(image) {}
  // Fills where `distance` (in pixels; negative inside) says, with a one-pixel soft edge.
  void fill(const std::function<float(float, float)>& distance, Colour c, float opacity = 1) {
    for (int y = 0; y < image_.height; ++y) {
      for (int x = 0; x < image_.width; ++x) {
        // Measured at the pixel's centre.
        const float d = distance(x + 0.5f, y + 0.5f);
        // Coverage: 1 from half a pixel inside, 0.5 on the edge, 0 from half a pixel outside.
        const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * opacity;
        if (a <= 0) continue;
        auto* p = &image_.pixels[(static_cast<std::size_t>(y) * image_.width + x) * 4];
        // Blends by coverage: 200 under a full 1.0 at a = 0.25 gives 150 + 63.75, rounded to 214.
        p[0] = static_cast<std::uint8_t>(std::lround(p[0] * (1 - a) + c.r * 255 * a));
        p[1] = static_cast<std::uint8_t>(std::lround(p[1] * (1 - a) + c.g * 255 * a));
        p[2] = static_cast<std::uint8_t>(std::lround(p[2] * (1 - a) + c.b * 255 * a));
        p[3] = 255;
      }
    }
  }

 private:
  Rgba& image_;
};

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

void appendBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// The length counts the data alone, while the checksum covers type and data.
void appendChunk(std::string& out, const char* type, const std::string& data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  appendBigEndian(out,
                  static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

}  // namespace

Rgba drawAvatar(const std::string& seed, int side) {
  const std::uint32_t h = hashOf(seed);
  // For h = 0x12345 the indexes are 3, 0, 1 and 3, and bit 16 gives long hair.
  const Colour bg = kBackgrounds[h % 6], skin = kSkins[(h >> 4) % 5], hair = kHair[(h >> 8) % 5],
               shirt = kShirts[(h >> 12) % 5];
  const bool longHair = (h >> 16) & 1;
  Rgba image{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 255)};
  Painter paint(image);
  const float s = static_cast<float>(side);
  // A constant -1 is inside everywhere, so this covers the whole square.
  paint.fill([](float, float) { return -1.0f; }, bg);
  if (longHair) {
    // The larger of two distances keeps only the overlap: the circle above 0.70 of the height.
    // Drawn first, so shoulders and face cover it.
    paint.fill([&](float x, float y) { return std::max(circle(x, y, 0.5f * s, 0.46f * s, 0.26f * s), y - 0.70f * s); },
               hair);
  }
  // Shoulders: a wide ellipse rising from the bottom edge.
  paint.fill(
      [&](float x, float y) {
        // Scaled so that 1 is the ellipse's edge; the next line turns that back into approximate
        // pixels for the soft edge.
        const float dx = (x - 0.5f * s) / (0.36f * s), dy = (y - 1.02f * s) / (0.26f * s);
        return (std::sqrt(dx * dx + dy * dy) - 1) * 0.3f * s;
      },
      shirt);
  paint.fill([&](float x, float y) { return circle(x, y, 0.5f * s, 0.47f * s, 0.21f * s); }, skin);
  // Hair: the top of a slightly larger circle, cut by a gentle curve across the forehead.
  paint.fill(
      [&](float x, float y) {
        // y grows downwards: the hair reaches 0.43 of the side in the middle and about 0.38 at 0.2
        // to either side.
        const float fringe = 0.38f * s + 0.05f * s * std::cos((x - 0.5f * s) / (0.2f * s) * 1.6f);
        return std::max(circle(x, y, 0.5f * s, 0.45f * s, 0.225f * s), y - fringe);
      },
      hair);
  const Colour eye{0.12f, 0.12f, 0.16f}, cheek{0.96f, 0.45f, 0.50f};
  paint.fill([&](float x, float y) { return circle(x, y, 0.42f * s, 0.49f * s, 0.022f * s); }, eye);
  paint.fill([&](float x, float y) { return circle(x, y, 0.58f * s, 0.49f * s, 0.022f * s); }, eye);
  paint.fill([&](float x, float y) { return circle(x, y, 0.37f * s, 0.56f * s, 0.035f * s); }, cheek, 0.45f);
  paint.fill([&](float x, float y) { return circle(x, y, 0.63f * s, 0.56f * s, 0.035f * s); }, cheek, 0.45f);
  // The smile: the lower half of a thin ring.
  paint.fill(
      [&](float x, float y) {
        // abs() turns the disc into its outline, and the subtraction gives it thickness.
        const float ring = std::abs(circle(x, y, 0.5f * s, 0.53f * s, 0.075f * s)) - 0.012f * s;
        return std::max(ring, 0.545f * s - y);
      },
      eye);
  return image;
}

std::string encodePng(const Rgba& image) {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(image.height) * (image.width * 4 + 1));
  for (int y = 0; y < image.height; ++y) {
    // PNG wants a filter byte before each row, so a 200-pixel row takes 801 bytes.
    raw += '\0';  // filter: none
    raw.append(reinterpret_cast<const char*>(&image.pixels[static_cast<std::size_t>(y) * image.width * 4]),
               static_cast<std::size_t>(image.width) * 4);
  }
  // Room for the worst case; compress2 overwrites it with the real size, used to trim below.
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            raw.size(), 9);
  packed.resize(packedSize);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  appendBigEndian(header, static_cast<std::uint32_t>(image.width));
  appendBigEndian(header, static_cast<std::uint32_t>(image.height));
  // The explicit length keeps the zero bytes.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, no interlace
  // IHDR must come first and IEND last.
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", packed);
  appendChunk(png, "IEND", "");
  return png;
}

}  // namespace standin
