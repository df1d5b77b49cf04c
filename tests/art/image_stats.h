// Measurements of images for the art tests: masks, overlap, mean colour, saturation.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/pixmap.h"

namespace art_test {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// Which pixels are at least half opaque.
inline std::vector<bool> maskOf(const engine::Pixmap& p) {
  std::vector<bool> m(static_cast<std::size_t>(p.width) * p.height);
  for (std::size_t i = 0; i < m.size(); ++i) m[i] = p.rgba[i * 4 + 3] >= 128;
  return m;
}

// Intersection over union of two masks of the same size.
inline double iou(const std::vector<bool>& a, const std::vector<bool>& b) {
  std::size_t both = 0, either = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    both += a[i] && b[i];
    either += a[i] || b[i];
  }
  return either ? static_cast<double>(both) / either : 1.0;
}

inline int maxAlpha(const engine::Pixmap& p) {
  int m = 0;
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) m = std::max<int>(m, p.rgba[i]);
  return m;
}

// Mean colour of the pixels of a rectangle, weighted by their opacity.
inline Rgb meanColour(const engine::Pixmap& p, int x0, int y0, int x1, int y1) {
  Rgb sum;
  double weight = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x) {
      const std::uint8_t* px = p.at(x, y);
      const double a = px[3] / 255.0;
      sum.r += px[0] * a;
      sum.g += px[1] * a;
      sum.b += px[2] * a;
      weight += a;
    }
  }
  if (weight > 0) sum = {sum.r / weight, sum.g / weight, sum.b / weight};
  return sum;
}

inline Rgb meanColour(const engine::Pixmap& p) { return meanColour(p, 0, 0, p.width, p.height); }

// Mean HSV saturation and value of the mostly opaque pixels.
struct Tone {
  double saturation = 0;
  double value = 0;
};
inline Tone toneOf(const engine::Pixmap& p) {
  double s = 0, v = 0;
  int n = 0;
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    if (p.rgba[i + 3] < 200) continue;
    const int hi = std::max({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]});
    const int lo = std::min({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]});
    s += hi ? static_cast<double>(hi - lo) / hi : 0;
    v += hi / 255.0;
    ++n;
  }
  return n ? Tone{s / n, v / n} : Tone{};
}

inline double distance(Rgb a, Rgb b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

inline Rgb rgbOf(unsigned hex) {
  return {static_cast<double>((hex >> 16) & 0xff), static_cast<double>((hex >> 8) & 0xff),
          static_cast<double>(hex & 0xff)};
}

// Sum of alpha over the left and the right half.
inline std::pair<double, double> alphaHalves(const engine::Pixmap& p) {
  double left = 0, right = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) (x < p.width / 2 ? left : right) += p.at(x, y)[3];
  }
  return {left, right};
}

}  // namespace art_test
