// The parts of the output a frame changes.
#include "platform/render/damage.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// How far ahead in the last list an item is looked for: an item that moved further back than this
// in the list counts as gone and come (its bounds are drawn again), which only costs pixels.
constexpr std::size_t kLookAhead = 64;

// Joins regions until none touch another, and then the pair whose union wastes least until at
// most `limit` are left.
void join(std::vector<PixelRect>& regions, std::size_t limit) {
  bool joined = true;
  while (joined) {
    joined = false;
    for (std::size_t i = 0; i < regions.size() && !joined; ++i)
      for (std::size_t k = i + 1; k < regions.size() && !joined; ++k) {
        const PixelRect& a = regions[i];
        const PixelRect& b = regions[k];
        // Touching counts: two regions side by side are one send.
        const PixelRect grown{a.x - 1, a.y - 1, a.w + 2, a.h + 2};
        if (!grown.overlaps(b)) continue;
        regions[i] = a.united(b);
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(k));
        joined = true;
      }
  }
  while (regions.size() > limit) {
    std::size_t bi = 0, bk = 1;
    long long best = -1;
    for (std::size_t i = 0; i < regions.size(); ++i)
      for (std::size_t k = i + 1; k < regions.size(); ++k) {
        const long long waste = regions[i].united(regions[k]).area() - regions[i].area() - regions[k].area();
        if (best < 0 || waste < best) {
          best = waste;
          bi = i;
          bk = k;
        }
      }
    regions[bi] = regions[bi].united(regions[bk]);
    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bk));
    join(regions, limit);
  }
}

}  // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect wholePixels(const PixelBox& box, int width, int height) {
  const float x0 = std::clamp(std::floor(box.x0), 0.0f, static_cast<float>(width));
  const float y0 = std::clamp(std::floor(box.y0), 0.0f, static_cast<float>(height));
  const float x1 = std::clamp(std::ceil(box.x1), 0.0f, static_cast<float>(width));
  const float y1 = std::clamp(std::ceil(box.y1), 0.0f, static_cast<float>(height));
  if (!(x1 > x0 && y1 > y0)) return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

std::vector<PixelRect> Damage::changes(const engine::DrawList& list, const std::vector<PixelBox>& boxes,
                                       const std::vector<bool>& exact, int width, int height) {
  // Into the room the list before last left (swapped with the last one's below).
  std::vector<Shown>& now = next_;
  now.clear();
  for (std::size_t i = 0; i < list.size(); ++i)
    now.push_back({list[i], i < boxes.size() ? wholePixels(boxes[i], width, height) : PixelRect{0, 0, width, height},
                   i < exact.size() && exact[i]});
  const bool whole = !known_ || width != width_ || height != height_;
  std::vector<PixelRect> regions;
  if (whole) {
    if (width > 0 && height > 0) regions.push_back({0, 0, width, height});
  } else {
    // The shared items, in order: each item of the new list is matched with the next equal one
    // of the last list not yet passed; the last list's items passed over, and new items without a
    // match, changed.
    std::size_t next = 0;
    for (const Shown& s : now) {
      std::size_t found = next;
      const std::size_t end = std::min(last_.size(), next + kLookAhead);
      while (found < end && !(last_[found].item == s.item)) ++found;
      if (found == end) {
        if (!s.box.empty()) regions.push_back(s.box);
        continue;
      }
      for (std::size_t k = next; k < found; ++k)
        if (!last_[k].box.empty()) regions.push_back(last_[k].box);
      next = found + 1;
    }
    for (std::size_t k = next; k < last_.size(); ++k)
      if (!last_[k].box.empty()) regions.push_back(last_[k].box);
    join(regions, kMaxRegions);
    // An item that may not be cut, and that a region reaches, is drawn whole: the region grows
    // to hold it (and may then reach others, or another region).
    bool grew = !regions.empty();
    while (grew) {
      grew = false;
      for (PixelRect& r : regions)
        for (const Shown& s : now)
          if (!s.exact && !s.box.empty() && r.overlaps(s.box) && !r.contains(s.box)) {
            r = r.united(s.box);
            grew = true;
          }
      if (grew) join(regions, kMaxRegions);
    }
  }
  std::swap(last_, next_);
  known_ = true;
  width_ = width;
  height_ = height;
  return regions;
}

}  // namespace platform
