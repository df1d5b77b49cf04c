// Which parts of the output a frame changes, so a renderer that keeps its last picture (the
// window's own surface, an offscreen surface) redraws and sends just those.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/draw_list.h"
#include "platform/render/still_layers.h"

namespace platform {

// A rectangle of whole output pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
  bool overlaps(const PixelRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool contains(const PixelRect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
  PixelRect united(const PixelRect& o) const;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Compares each list with the last one. The items both lists share, in the same order, draw the
// same pixels wherever nothing else lands, so only the bounds of the items that came, went or
// changed need drawing again: every other pixel is what the last picture already shows.
//
// A clipped copy is only pixel-exact when it copies one to one (the picture of still items, text,
// images at their own size): a scaled or turned image samples its texture a little differently
// when cut. Such an item is never cut: a region it reaches grows to hold it whole. Regions that
// touch are joined, and at most kMaxRegions are kept (the pair that wastes least is joined).
class Damage {
 public:
  static constexpr std::size_t kMaxRegions = 6;

  // The regions of a `width` x `height` output to draw again for `list`; `boxes` holds each
  // item's bounds, `exact` whether it may be cut. The whole output after forget(), on the
  // first list, and when the size changed; none when the list shows what the last one did.
  std::vector<PixelRect> changes(const engine::DrawList& list, const std::vector<PixelBox>& boxes,
                                 const std::vector<bool>& exact, int width, int height);
  // What the output shows can no longer be trusted (exposed, resized, drawn over): the next
  // list is drawn whole.
  void forget() { known_ = false; }

 private:
  struct Shown {
    engine::DrawItem item;
    PixelRect box;
    bool exact = true;
  };
  bool known_ = false;
  int width_ = 0, height_ = 0;
  std::vector<Shown> last_, next_;
};

// The whole pixels an item's bounds reach, within a `width` x `height` output.
PixelRect wholePixels(const PixelBox& box, int width, int height);

}  // namespace platform
