// Which items of a frame can come from one cached picture of the items that stay still.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/draw_list.h"

namespace platform {

// An item's bounds in output pixels.
struct PixelBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  float area() const { return (x1 - x0) * (y1 - y0); }
};

// Follows the draw lists a renderer paints and splits each into "baked" items, drawn once into a
// cached picture, and "loose" ones drawn over it every frame. The picture is only reused when it
// shows the same result as drawing the list in order: every baked item is unchanged and in the
// same order, and no loose item that comes before a baked one overlaps it. Items that moved once
// stay loose until the picture is made again, so an animation that comes back (a nudge, a shake)
// does not make the picture again every time; when the loose items add up to more than
// kLooseScreens pictures, only those that just changed stay loose.
class StillLayers {
 public:
  static constexpr float kLooseScreens = 1.5f;

  struct Plan {
    bool cached = false;      // draw the picture, then the loose items
    bool remake = false;      // draw the baked items into the picture first
    std::vector<bool> baked;  // by item, when cached
  };

  // `boxes` holds each item's bounds; `pictureArea` the picture's area in the same pixels.
  Plan plan(const engine::DrawList& list, const std::vector<PixelBox>& boxes, float pictureArea);
  // The picture was lost (a resize, a lost device): the next plan makes it again.
  void forget() { valid_ = false; }

 private:
  // Items are followed from frame to frame by the object that drew them.
  static std::uint64_t keyOf(const engine::DrawItem& item, std::size_t index);
  bool reusable(const engine::DrawList& list, const std::vector<std::uint64_t>& keys,
                const std::vector<PixelBox>& boxes, std::vector<bool>& baked) const;
  void remember(const engine::DrawList& list, const std::vector<std::uint64_t>& keys);

  bool valid_ = false;
  std::vector<std::pair<std::uint64_t, engine::DrawItem>> baked_;  // in drawing order
  std::unordered_set<std::uint64_t> bakedKeys_;
  std::unordered_set<std::uint64_t> loose_;
  engine::DrawList lastList_;  // the last list planned, and its items' keys
  std::vector<std::uint64_t> lastKeys_;
  std::vector<std::uint64_t> keys_, sorted_;  // this list's, kept for their room
};

}  // namespace platform
