// The regions a frame changes: what moved, came or went, and nothing else; items that may not be
// cut drawn whole; and a surface drawn only there looks exactly like one drawn whole every frame.
#include "platform/render/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/draw_list.h"
#include "platform/engine/images.h"
#include "platform/log.h"
#include "platform/render/offscreen.h"
#include "platform/render/painter.h"

namespace {

using engine::DrawItem;
using engine::DrawList;
using engine::Pixmap;
using platform::Damage;
using platform::PixelBox;
using platform::PixelRect;

// Output size in pixels for the tests that feed the tracker by hand. The first item of the base
// frame, 200 by 300, fills it exactly.
constexpr int kW = 200, kH = 300;

// An item whose bounds are given directly: the tracker only compares items and reads the boxes.
struct Placed {
  DrawItem item;
  PixelBox box;
  // False marks an item that may not be cut: a region that touches it has to grow until it holds
  // the whole box.
  bool exact = true;
};

// Here x and y are the corner of the box, not its middle, so at(3, 120, 200, 40, 40) covers 120 to
// 160 across and 200 to 240 down.
Placed at(std::uint64_t source, float x, float y, float w, float h, bool exact = true) {
  Placed p;
  p.item.source = source;
  p.item.center = {x, y};  // stands for the place: two items at one place compare equal
  p.item.size = {w, h};
  p.box = {x, y, x + w, y + h};
  p.exact = exact;
  return p;
}

// Hands one frame to the tracker as three parallel lists, where one index means the same item in
// each. The tracker compares with the frame of the call before, so the order of calls matters, and
// a call whose result is dropped still sets what the next one is compared with.
std::vector<PixelRect> changes(Damage& d, const std::vector<Placed>& frame, int w = kW, int h = kH) {
  DrawList list;
  std::vector<PixelBox> boxes;
  std::vector<bool> exact;
  for (const Placed& p : frame) {
    list.push_back(p.item);
    boxes.push_back(p.box);
    exact.push_back(p.exact);
  }
  return d.changes(list, boxes, exact, w, h);
}

// Adds the regions up without taking off overlaps, so the sum is a true pixel count only for
// regions that lie apart.
long long area(const std::vector<PixelRect>& rs) {
  long long a = 0;
  for (const PixelRect& r : rs) a += r.area();
  return a;
}

// The wanted rectangle must lie inside a single region; one that is covered only by two neighbours
// together counts as not covered.
bool covered(const std::vector<PixelRect>& rs, const PixelRect& want) {
  for (const PixelRect& r : rs)
    if (r.contains(want)) return true;
  return false;
}

TEST(Damage, RegionsFollowWhatChanged) {
  // Item 1 fills the output and lies under the rest, so a tracker that counted it as changed would
  // break the small area limits below. The cases pick items by index: f[1] is source 2, f[2] is
  // source 3 and f[3] is source 4.
  const std::vector<Placed> base = {at(1, 0, 0, 200, 300), at(2, 20, 20, 30, 30), at(3, 120, 200, 40, 40),
                                    at(4, 100, 40, 20, 20)};
  struct Case {
    const char* name;
    std::function<std::vector<Placed>()> next;
    std::vector<PixelRect> mustCover;  // each inside one region
    long long maxArea;                 // all regions together at most
  };
  const Case cases[] = {
      {"nothing changed", [&] { return base; }, {}, 0},
      {"an item moved: where it was and where it is",
       [&] {
         auto f = base;
         // The old box ends at (160, 240) and the new one at (170, 250), so their union is 50 by
         // 50. The limit lets the two be joined, but nothing more be added.
         f[2] = at(3, 130, 210, 40, 40);
         return f;
       },
       {{120, 200, 40, 40}, {130, 210, 40, 40}},
       50 * 50},
      {"an item came",
       [&] {
         auto f = base;
         f.push_back(at(9, 60, 150, 10, 10));
         return f;
       },
       {{60, 150, 10, 10}},
       100},
      {"an item went",
       [&] {
         auto f = base;
         // Source 2 goes, and the items after it move down one index. Their pictures stay the
         // same, so the limit of 900 leaves room for the 30 by 30 hole alone.
         f.erase(f.begin() + 1);
         return f;
       },
       {{20, 20, 30, 30}},
       900},
      {"two items changed places in the order",
       [&] {
         auto f = base;
         // The order changes while every box stays put. The limit is one pixel short of the full
         // output, so it rules out only a full redraw.
         std::swap(f[1], f[3]);
         return f;
       },
       {{20, 20, 30, 30}},
       200 * 300 - 1},
      {"two items changed, far apart: two regions, not their union",
       [&] {
         auto f = base;
         // Each move of 2 pixels widens its own union: 32 by 30 and 42 by 40, 2640 pixels in all.
         // One box round both would be 142 by 220, or 31240, far over the limit.
         f[1] = at(2, 22, 20, 30, 30);
         f[2] = at(3, 122, 200, 40, 40);
         return f;
       },
       {{20, 20, 32, 30}, {120, 200, 42, 40}},
       32 * 30 + 42 * 40},
      {"an item off the output changes nothing on it",
       [&] {
         auto f = base;
         f.push_back(at(9, 400, 400, 10, 10));
         return f;
       },
       {},
       0},
  };
  for (const Case& c : cases) {
    // A fresh tracker for each case, given the base frame first, so that the second call reports
    // only the case's own change.
    Damage d;
    const auto first = changes(d, base);
    ASSERT_EQ(first.size(), 1u) << c.name;
    EXPECT_EQ(first[0], (PixelRect{0, 0, kW, kH})) << "the first list is drawn whole";
    const auto got = changes(d, c.next());
    for (const PixelRect& want : c.mustCover) EXPECT_TRUE(covered(got, want)) << c.name;
    EXPECT_LE(area(got), c.maxArea) << c.name;
    EXPECT_LE(got.size(), Damage::kMaxRegions) << c.name;
    // Regions that lie apart in every pair also make the area sum above an honest count.
    for (std::size_t i = 0; i < got.size(); ++i)
      for (std::size_t k = i + 1; k < got.size(); ++k) EXPECT_FALSE(got[i].overlaps(got[k])) << c.name;
  }
}

TEST(Damage, TheWholeOutputWhenItCannotBeTrusted) {
  const std::vector<Placed> f = {at(1, 10, 10, 20, 20)};
  Damage d;
  // Called only to give the tracker a frame to compare with; the same frame again must then report
  // nothing.
  changes(d, f);
  EXPECT_TRUE(changes(d, f).empty());
  d.forget();
  EXPECT_EQ(changes(d, f), (std::vector<PixelRect>{{0, 0, kW, kH}})) << "after forget()";
  // The items are the same as in the call before; the new size alone makes the whole output come
  // back, in the new measures.
  EXPECT_EQ(changes(d, f, 100, 150), (std::vector<PixelRect>{{0, 0, 100, 150}})) << "after a resize";
}

TEST(Damage, AnItemThatMayNotBeCutIsDrawnWhole) {
  // A scaled panel under a moving dot that reaches into it: the region grows to the panel.
  std::vector<Placed> f = {at(1, 50, 50, 100, 100, false), at(2, 140, 140, 20, 20)};
  Damage d;
  changes(d, f);
  // The dot's old and new boxes together span 140 to 165 across. The panel ends at 150, so the
  // change reaches into it and the region has to take in all of it.
  f[1] = at(2, 145, 140, 20, 20);
  const auto got = changes(d, f);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].contains({50, 50, 100, 100}));
  EXPECT_TRUE(got[0].contains({140, 140, 25, 20}));
  // The same panel copied one to one may be cut: just the dot's strip is drawn.
  f = {at(1, 50, 50, 100, 100, true), at(2, 140, 140, 20, 20)};
  // A second tracker, so that the panel's switch from uncuttable to cuttable is not itself
  // compared with the frames above.
  Damage e;
  changes(e, f);
  f[1] = at(2, 145, 140, 20, 20);
  EXPECT_EQ(area(changes(e, f)), 25 * 20);
}

TEST(Damage, ManyChangesAreJoinedIntoAFewRegions) {
  std::vector<Placed> f;
  // Boxes of 4 by 4 set 6 apart across and 9 down never touch, so the next frame brings 30
  // separate changes.
  for (int i = 0; i < 30; ++i) f.push_back(at(i + 1, 6.0f * i, 9.0f * i, 4, 4));
  Damage d;
  changes(d, f);
  // Each item keeps its source and shifts one pixel right, so its old and new boxes together are 5
  // by 4, the size asked for below.
  for (auto& p : f) p = at(p.item.source, p.box.x0 + 1, p.box.y0, 4, 4);
  const auto got = changes(d, f);
  EXPECT_LE(got.size(), Damage::kMaxRegions);
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(covered(got, {6 * i, 9 * i, 5, 4})) << i;
}

// A surface drawn only where things changed against one drawn whole, frame by frame.
Pixmap gradient(std::uint8_t r, std::uint8_t b, std::uint8_t a, int size, bool hole = false) {
  Pixmap p(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t* px = p.at(x, y);
      px[0] = r;
      px[1] = static_cast<std::uint8_t>(x * 255 / size);
      // Green rises across and blue down, so a picture drawn a little out of place shows up as
      // different colours. Blue may pass 255 and wraps: the dot starts at 250, and its row 6 holds
      // 0.
      px[2] = static_cast<std::uint8_t>(b + y);
      // The hole is clear only in its alpha; the colours stay underneath. At size 24 it spans 7 to
      // 17 both ways, leaving an opaque frame round it.
      px[3] = hole && std::abs(x - size / 2) < size / 4 && std::abs(y - size / 2) < size / 4 ? 0 : a;
    }
  return p;
}

// Two surfaces of one size share an image bank, so one draw list with its image ids serves both:
// one is drawn through the tracked path, the other painted whole as the reference.
class PartialPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    log.toStderr(false);
    auto a = platform::Offscreen::open(images, log, 180, 320);
    auto b = platform::Offscreen::open(images, log, 180, 320);
    ASSERT_TRUE(a && b);
    partial = std::move(a).value();
    whole = std::move(b).value();
    // The reference keeps no cache of still items, so a mistake in that cache cannot show in both
    // pictures and go unseen.
    whole->painter().setStillCache(false);
    backdrop = images.get("backdrop", [] { return gradient(30, 40, 255, 64); });
    glass = images.get("glass", [] { return gradient(200, 10, 150, 24); });
    ring = images.get("ring", [] { return gradient(240, 90, 255, 24, true); });
    // 18 pixels: one to one at a size of 1 world unit on this 180x320 output (18 pixels a unit).
    dot = images.get("dot", [] { return gradient(250, 250, 255, 18); });
    // A soft-edged hexagon-like stone off the middle of its picture, with clear margins all round
    // (wider on the right and below), as the game's pieces are drawn.
    stone = images.get("stone", [] {
      Pixmap p(28, 28);
      for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x) {
          std::uint8_t* px = p.at(x, y);
          // The distance is measured from 11.5, while the middle of the picture is 13.5. Up to 7.5
          // the stone is opaque and from 8.5 it is clear, which leaves 4 clear columns on the left
          // and 8 on the right.
          const float d = std::max(std::abs(x - 11.5f), std::abs(y - 11.5f) * 0.8f + std::abs(x - 11.5f) * 0.4f);
          const float a = std::clamp(8.5f - d, 0.0f, 1.0f);
          px[0] = static_cast<std::uint8_t>(60 + 6 * x);
          px[1] = static_cast<std::uint8_t>(200 - 5 * y);
          px[2] = 90;
          px[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
      return p;
    });
  }
  // Makes a square item, with place and size in world units. A thing that moves keeps its source
  // from frame to frame, and no two items of one list share a source.
  DrawItem image(std::uint64_t source, engine::ImageId id, float x, float y, float size, float alpha = 1,
                 float turn = 0, bool flip = false) const {
    DrawItem d;
    d.image = id;
    d.center = {x, y};
    d.size = {size, size};
    d.color = engine::Color{1, 1, 1, alpha};
    d.rotation = turn;
    d.flipX = flip;
    d.source = source;
    return d;
  }
  // The shadow is part of what changes with the text: if a region missed it, a trace of the old
  // label would stay and the two pictures would differ.
  DrawItem text(std::uint64_t source, const std::string& s, float x, float y) const {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.text = s;
    d.textSize = 0.5f;
    d.center = {x, y};
    d.shadow = true;
    d.source = source;
    return d;
  }
  // The same frame drawn both ways must give the same picture to the last bit.
  void expectSame(const DrawList& list, const std::string& what) {
    // This surface builds on what the call before left on it, so the frames of an animation must
    // come through here one after another.
    partial->draw(list);
    whole->painter().paint(list);
    const Pixmap a = partial->pixels(), b = whole->pixels();
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    long differ = 0;
    // Steps over four bytes a pixel. A pixel counts once however many of its colours differ, and
    // alpha is not compared.
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
      differ += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    EXPECT_EQ(differ, 0) << what << ": pixels that differ";
  }

  // The log and the image bank stand before the surfaces opened with them, so they are destroyed
  // after them.
  platform::Log log;
  engine::ImageBank images;
  std::unique_ptr<platform::Offscreen> partial, whole;
  engine::ImageId backdrop, glass, ring, dot, stone;
};

TEST_F(PartialPaint, FramesLookAsIfDrawnWhole) {
  // A backdrop and still items; one item animates in each case, the way the game's do.
  const auto scene = [&](int f, const std::function<void(DrawList&, int)>& animate) {
    DrawList l;
    l.push_back(image(1, backdrop, 0, 0, 12));
    l.push_back(image(2, glass, -0.8f, 1.5f, 2.3f));
    l.push_back(image(3, ring, 0.7f, 1.2f, 1.7f));
    l.push_back(image(4, dot, -1.5f, -2, 1));
    l.push_back(text(5, "Moves 12", 0, 3.5f));
    // At this point indexes 0 to 4 hold the backdrop, glass, ring, dot and text, which is what the
    // cases that insert, swap or edit by index count on. The ring added afterwards stays on top of
    // the animated item, partly see-through.
    animate(l, f);
    l.push_back(image(6, ring, 1.1f, -1, 1.3f, 0.8f));
    return l;
  };
  struct Case {
    const char* name;
    std::function<void(DrawList&, int)> animate;
  };
  const Case cases[] = {
      {"a piece slides under still items, scaled",
       [&](DrawList& l, int f) { l.insert(l.begin() + 2, image(9, glass, -1.7f + 0.23f * f, 1.4f, 1.9f)); }},
      {"a piece turns and shakes",
       [&](DrawList& l, int f) { l.push_back(image(9, ring, 0.6f + 0.03f * (f % 3), 1.1f, 1.7f, 1, 11.0f * f)); }},
      {"a mirrored piece grows and shrinks",
       [&](DrawList& l, int f) { l.push_back(image(9, glass, -0.9f, -1.2f, 1 + 0.15f * (f % 4), 1, 0, true)); }},
      {"a one to one dot moves by fractions of a pixel",
       [&](DrawList& l, int f) { l.push_back(image(9, dot, -1.5f + 0.031f * f, -2 + 0.017f * f, 1)); }},
      {"a dot crosses pieces that turned or grew a moment ago, and stay loose",
       [&](DrawList& l, int f) {
         // The ring turns in frames 1 and 2 and then rests at 18. The glass below grows until
         // frame 2 and is mirrored from frame 3 on, while the dot goes on moving across both.
         l.push_back(image(9, ring, 0.5f, -0.5f, 2.1f, 1, f < 3 ? 9.0f * f : 18.0f));
         l.push_back(image(10, glass, -0.9f, -1.3f, f < 3 ? 1.5f + 0.1f * f : 1.7f, 1, 0, f >= 3));
         l.push_back(image(11, dot, -1.9f + 0.27f * f, -0.2f - 0.07f * f, 1));
       }},
      {"a counter counts down", [&](DrawList& l, int f) { l[4].text = "Moves " + std::to_string(12 - f); }},
      {"a label comes and goes",
       [&](DrawList& l, int f) {
         // Shown in frames 1, 4, 7 and 10, for one frame each time, so both its coming and its
         // going are checked.
         if (f % 3 == 1) l.push_back(text(9, "Well done!", 0.2f, 1.3f));
       }},
      {"a shade fades over everything", [&](DrawList& l, int f) { l.push_back(image(9, glass, 0, 0, 12, 0.07f * f)); }},
      {"the order of two overlapping items flips",
       [&](DrawList& l, int f) {
         if (f % 2) std::swap(l[2], l[3]);
       }},
      {"stones with clear margins slide, one to one and scaled",
       [&](DrawList& l, int f) {
         // At 18 pixels a unit, 28/18 draws the 28 pixel picture one to one, yet a step of 0.19 is
         // 3.42 pixels, so it lands between pixels. The two below are scaled up to about 56 pixels
         // and down to about 16.
         l.push_back(image(9, stone, -1.2f + 0.19f * f, 0.4f, 28.0f / 18));
         l.push_back(image(10, stone, 0.9f - 0.13f * f, -0.3f + 0.07f * f, 3.1f));
         l.push_back(image(11, stone, 0.3f, -1.9f + 0.11f * f, 0.9f));
       }},
      {"stones with clear margins turn, mirrored and not, and grow",
       [&](DrawList& l, int f) {
         l.push_back(image(9, stone, -0.6f, 0.2f, 2.2f, 1, 17.0f * f));
         l.push_back(image(10, stone, 0.8f, -0.8f, 1.6f + 0.2f * f, 1, -23.0f * f, true));
         // Centre and size stay the same while the mirroring flips each frame. The stone sits off
         // the middle of its picture, so its visible part still jumps from side to side.
         l.push_back(image(11, stone, 0.1f, -2.2f, 1.9f, 0.7f, 0, f % 2 == 1));
       }},
      {"a ring of stones turns round a still one, over the others",
       [&](DrawList& l, int f) {
         l.push_back(image(9, stone, 0.2f, -0.4f, 1.4f));
         for (int i = 0; i < 6; ++i) {
           // 1.0472 radians is a sixth of a full turn, which spaces the six stones evenly; the
           // whole ring advances 0.09 a frame.
           const float a = 0.09f * f + i * 1.0472f;
           l.push_back(image(10 + i, stone, 0.2f + 1.2f * std::cos(a), -0.4f + 1.2f * std::sin(a), 1.4f, 1,
                             f % 5 == 2 ? 6.0f : 0));
         }
       }},
      {"a page slides in from the side",
       [&](DrawList& l, int f) {
         l.push_back(image(9, backdrop, 6 - 0.6f * f, 0, 6));
         l.push_back(text(10, "Planet 2", 6 - 0.6f * f, 2));
       }},
  };
  for (const Case& c : cases) {
    // Keeps the cases apart, so that none leans on the picture the last one left. The reference
    // needs no such call, as it is painted whole each time.
    partial->painter().outputLost();
    // Twelve frames let the cycles of 3, 4 and 5 frames come round again and take the counter from
    // 12 down to 1, past the loss of a digit.
    for (int f = 0; f < 12; ++f) expectSame(scene(f, c.animate), std::string(c.name) + ", frame " + std::to_string(f));
  }
}

TEST_F(PartialPaint, ASmallMoverRedrawsLittle) {
  const auto frame = [&](int f) {
    DrawList l;
    l.push_back(image(1, backdrop, 0, 0, 12));
    for (int i = 0; i < 12; ++i)
      l.push_back(image(10 + i, i % 2 ? glass : ring, -2 + 1.2f * (i % 4), -3 + 2.0f * (i / 4), 1));
    // The dot takes five steps of 0.1 to the right, 1.8 pixels each, then jumps back by 0.5, or 9
    // pixels. Even that jump must stay within the limits below.
    l.push_back(image(99, dot, -1 + 0.1f * (f % 6), 0.5f, 0.6f));
    return l;
  };
  for (int f = 0; f < 20; ++f) {
    expectSame(frame(f), "frame " + std::to_string(f));
    const auto& stats = partial->painter().lastFrame();
    // The first frame has to be drawn whole, so the limits are held only once the still items have
    // stood for several frames.
    if (f >= 8) {
      // The dot and its trail: well under a twentieth of the 180x320 output.
      EXPECT_GT(stats.pixelsDrawn, 0) << f;
      // The limit is 2880 pixels, while the dot is about 11 pixels across. Of the 14 items in the
      // list at most two may be drawn.
      EXPECT_LT(stats.pixelsDrawn, 180 * 320 / 20) << f;
      EXPECT_LE(stats.itemsDrawn, 2) << f;
    }
  }
  // A frame that shows what the last one did draws nothing.
  partial->draw(frame(19));
  // The list is built anew but equals that of the loop's last frame, so items are compared by what
  // they hold, not by being the same objects.
  EXPECT_EQ(partial->painter().lastFrame().pixelsDrawn, 0);
}

}  // namespace
