// Where the 9:16 world sits inside an output of any size, and how points map between the two.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/engine/draw_list.h"

namespace platform {

// The largest 9:16 rectangle centred in the output, in output pixels; the rest are black bars.
struct Letterbox {
  float x = 0, y = 0, width = 0, height = 0;

  static Letterbox fit(int outputWidth, int outputHeight) {
    const float w = static_cast<float>(std::max(outputWidth, 1));
    const float h = static_cast<float>(std::max(outputHeight, 1));
    Letterbox box;
    const float aspect = engine::kWorldWidth / engine::kWorldHeight;
    if (w / h > aspect) {
      box.height = h;
      box.width = h * aspect;
    } else {
      box.width = w;
      box.height = w / aspect;
    }
    box.x = (w - box.width) / 2;
    box.y = (h - box.height) / 2;
    return box;
  }

  // Output pixels per world unit.
  float pixelsPerUnit() const { return height / engine::kWorldHeight; }

  // A world point (y up, origin at the centre) in output pixels (y down, origin top-left).
  engine::Vec2 toOutput(engine::Vec2 world) const {
    const float ppu = pixelsPerUnit();
    return {x + (world.x + engine::kWorldWidth / 2) * ppu, y + (engine::kWorldHeight / 2 - world.y) * ppu};
  }

  // An output pixel in pixels of the 720x1280 reference screen; points on the bars are clamped
  // to the nearest edge so a drag that leaves the picture keeps moving along its border.
  engine::Vec2 toReference(engine::Vec2 output) const {
    const float sx = engine::kScreenWidth / std::max(width, 1.0f);
    const float sy = engine::kScreenHeight / std::max(height, 1.0f);
    return {std::clamp((output.x - x) * sx, 0.0f, static_cast<float>(engine::kScreenWidth)),
            std::clamp((output.y - y) * sy, 0.0f, static_cast<float>(engine::kScreenHeight))};
  }
};

}  // namespace platform
