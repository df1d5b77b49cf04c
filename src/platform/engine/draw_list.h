// What one frame shows, back to front: the renderer draws it, the loop compares it to the last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/pixmap.h"

namespace engine {

struct DrawItem {
  enum class Kind { Image, Text } kind = Kind::Image;
  ImageId image;
  Vec2 center;  // world units
  Vec2 size;    // world units (images)
  float rotation = 0;
  bool flipX = false;
  Color color;  // tint for images, colour for text; alpha includes the pose opacity
  // Text
  std::string text;
  float textSize = 0;
  Align align = Align::Center;
  float wrapWidth = 0;
  bool bold = false;
  bool shadow = false;
  // Which object drew it, and whether as its image or its text (0: unknown); a renderer follows
  // items from frame to frame by it.
  std::uint64_t source = 0;
  friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

using DrawList = std::vector<DrawItem>;

// Screen geometry of the reference portrait screen.
inline constexpr float kWorldHeight = 10.0f;
inline constexpr float kWorldWidth = 5.625f;
inline constexpr int kScreenWidth = 720;
inline constexpr int kScreenHeight = 1280;
// An opaque image drawn fully opaque that reaches this far (world units) beyond the picture on
// every side covers it, and nothing under it is drawn: at least 3 pixels of the smallest window
// (180x320, 32 pixels a unit), so no renderer's rounding of an edge lets anything under it show.
inline constexpr float kCoverMargin = 0.1f;

inline Vec2 worldToScreen(Vec3 w) {
  return {(w.x + kWorldWidth / 2) * kPixelsPerUnit, (kWorldHeight / 2 - w.y) * kPixelsPerUnit};
}
inline Vec3 screenToWorld(Vec2 s) {
  return {s.x / kPixelsPerUnit - kWorldWidth / 2, kWorldHeight / 2 - s.y / kPixelsPerUnit, 0};
}

// Renders draw lists; a window and an offscreen surface implement it.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void draw(const DrawList& list) = 0;
};

}  // namespace engine
