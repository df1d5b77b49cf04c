// A sheet to lay images on for looking at them: solid backdrop, images composited "over".
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/engine/pixmap.h"

namespace art_test {

class Sheet {
 public:
  Sheet(int width, int height, std::uint32_t rgb) : image_(width, height) {
    for (std::size_t i = 0; i < image_.rgba.size(); i += 4) {
      image_.rgba[i] = static_cast<std::uint8_t>(rgb >> 16);
      image_.rgba[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
      image_.rgba[i + 2] = static_cast<std::uint8_t>(rgb);
      image_.rgba[i + 3] = 255;
    }
  }

  // Lays `src` with its top-left corner at (x, y).
  void put(const engine::Pixmap& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
      const int dy = y + sy;
      if (dy < 0 || dy >= image_.height) continue;
      for (int sx = 0; sx < src.width; ++sx) {
        const int dx = x + sx;
        if (dx < 0 || dx >= image_.width) continue;
        const std::uint8_t* s = src.at(sx, sy);
        std::uint8_t* d = image_.at(dx, dy);
        const int a = s[3];
        for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((s[k] * a + d[k] * (255 - a)) / 255);
      }
    }
  }

  // Lays `src` centred on (cx, cy), as the game places sprites.
  void centre(const engine::Pixmap& src, int cx, int cy) { put(src, cx - src.width / 2, cy - src.height / 2); }

  const engine::Pixmap& image() const { return image_; }

 private:
  engine::Pixmap image_;
};

// A smaller copy of an image, each pixel the mean of a factor x factor block.
inline engine::Pixmap shrink(const engine::Pixmap& src, int factor) {
  engine::Pixmap out(std::max(1, src.width / factor), std::max(1, src.height / factor));
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      int sum[4] = {0, 0, 0, 0};
      for (int j = 0; j < factor; ++j) {
        for (int i = 0; i < factor; ++i) {
          const std::uint8_t* s =
              src.at(std::min(x * factor + i, src.width - 1), std::min(y * factor + j, src.height - 1));
          for (int k = 0; k < 4; ++k) sum[k] += s[k];
        }
      }
      for (int k = 0; k < 4; ++k) out.at(x, y)[k] = static_cast<std::uint8_t>(sum[k] / (factor * factor));
    }
  }
  return out;
}

}  // namespace art_test
