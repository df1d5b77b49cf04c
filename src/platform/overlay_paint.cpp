// Rounded panels and discs by signed distance, one pass over the pixels.
#include "platform/overlay_paint.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Rasterises shapes from geometry: the signed distance from each pixel centre to an outline
// becomes a coverage from 0 to 1, and put blends one colour at that coverage over what the pixmap
// already holds. Sizes arrive in world units and pass through pixels first. Layers are stacked
// pixel by pixel in the order of the put calls, so a shadow or fill has to come before the border
// or highlight that lies on it.
void put(engine::Pixmap& p, int x, int y, std::uint32_t rgba, float coverage) {
  if (coverage <= 0) return;
  std::uint8_t* d = p.at(x, y);
  const float a = ((rgba & 0xFF) / 255.0f) * std::min(coverage, 1.0f);
  const float da = d[3] / 255.0f;
  // Straight alpha, so the mixed colour is divided by the resulting alpha. An opaque source at
  // coverage 0.5 over a clear pixel gives oa 0.5 and colour src * 0.5 / 0.5: the edge keeps its
  // full colour instead of darkening.
  const float oa = a + da * (1 - a);
  const std::uint8_t src[3] = {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                               static_cast<std::uint8_t>(rgba >> 8)};
  for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(oa > 0 ? (src[c] * a + d[c] * da * (1 - a)) / oa : 0);
  d[3] = static_cast<std::uint8_t>(std::clamp(oa * 255.0f, 0.0f, 255.0f));
}

// At least two pixels, so a zero or tiny size still gives a usable pixmap.
int pixels(float units) { return std::max(2, static_cast<int>(std::lround(units * engine::kPixelsPerUnit))); }

}  // namespace

engine::Pixmap roundedPanel(float widthUnits, float heightUnits, float radiusUnits, std::uint32_t fill,
                            std::uint32_t border) {
  const int w = pixels(widthUnits), h = pixels(heightUnits);
  // A radius over half the shorter side would make hx - r or hy - r negative; capped, the short
  // ends become half circles.
  const float r = std::min(radiusUnits * engine::kPixelsPerUnit, std::min(w, h) / 2.0f);
  engine::Pixmap p(w, h);
  const float hx = w / 2.0f, hy = h / 2.0f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance to the rounded rectangle's outline, negative inside.
      const float qx = std::fabs(x + 0.5f - hx) - (hx - r), qy = std::fabs(y + 0.5f - hy) - (hy - r);
      const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      // With w 100, h 40 and r 10, the pixel at x 0, y 20 has qx 9.5 and qy -9.5, so d is -0.5.
      // One pixel further in d is -1.5, then -2.5, where the border factor d + 2.5 reaches 0.
      const float d = outside + std::min(std::max(qx, qy), 0.0f) - r;
      const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
      put(p, x, y, fill, inside);
      // The border: two pixels just inside the outline.
      put(p, x, y, border, inside * std::clamp(d + 2.5f, 0.0f, 1.0f));
    }
  return p;
}

engine::Pixmap raisedButton(float widthUnits, float heightUnits, float radiusUnits, std::uint32_t fill) {
  const int w = pixels(widthUnits), h = pixels(heightUnits), drop = pixels(0.08f);
  const float r = std::min(radiusUnits * engine::kPixelsPerUnit, std::min(w, h) / 2.0f);
  engine::Pixmap p(w, h + drop);
  const float hx = w / 2.0f, hy = h / 2.0f;
  // Distance to the outline of the body whose top is at `top`, negative inside.
  auto distance = [&](int x, int y, float top) {
    const float qx = std::fabs(x + 0.5f - hx) - (hx - r), qy = std::fabs(y + 0.5f - top - hy) - (hy - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  };
  for (int y = 0; y < h + drop; ++y)
    for (int x = 0; x < w; ++x) {
      // The shadow is the same body moved down by drop. It goes first, so the button covers all
      // but what shows below it.
      put(p, x, y, 0x00000060, std::clamp(0.5f - distance(x, y, static_cast<float>(drop)), 0.0f, 1.0f));
      if (y >= h) continue;
      const float d = distance(x, y, 0);
      const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
      put(p, x, y, fill, inside);
      // The lighter top edge: two pixels inside the outline, fading out towards the middle.
      const float upper = std::clamp(1.0f - (y + 0.5f) / hy, 0.0f, 1.0f);
      put(p, x, y, 0xFFFFFF80, inside * std::clamp(d + 2.5f, 0.0f, 1.0f) * upper);
    }
  return p;
}

engine::Pixmap disc(float diameterUnits, std::uint32_t fill) {
  const int s = pixels(diameterUnits);
  engine::Pixmap p(s, s);
  const float c = s / 2.0f;
  // Coverage is the centre distance taken from c, so it fades to 0 exactly at the image's edge and
  // the smoothing is not cut off.
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) put(p, x, y, fill, std::clamp(c - std::hypot(x + 0.5f - c, y + 0.5f - c), 0.0f, 1.0f));
  return p;
}

}  // namespace platform
