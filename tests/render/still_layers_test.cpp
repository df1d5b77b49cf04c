// The picture of still items: frames drawn through it look exactly like frames drawn item by item,
// and it spares the drawing of what stays still.
#include <gtest/gtest.h>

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

// A 24 x 24 test image. Green climbs by 4 a column, so no image is one flat colour and a shifted
// or differently scaled copy shows in the bytes. The cast wraps past 255: starting from 200, green
// is back at 0 at column 14.
Pixmap square(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, bool ring = false) {
  Pixmap p(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      std::uint8_t* px = p.at(x, y);
      // The hole is columns and rows 7 to 17; its pixels keep their colour and lose only their
      // alpha.
      const bool hole = ring && x > 6 && x < 18 && y > 6 && y < 18;
      px[0] = r;
      px[1] = static_cast<std::uint8_t>(g + x * 4);
      px[2] = b;
      px[3] = hole ? 0 : a;
    }
  return p;
}

// Holds two screens of the same size over one image bank: `cached` draws through the still
// picture, `direct` is the reference it is compared with.
class StillLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.toStderr(false);
    auto a = platform::Offscreen::open(images, log, 180, 320);
    auto b = platform::Offscreen::open(images, log, 180, 320);
    // Stops the setup before value() is taken from a screen that failed to open.
    ASSERT_TRUE(a && b);
    cached = std::move(a).value();
    direct = std::move(b).value();
    // Without this both screens would take the same path and the comparison would prove nothing.
    direct->painter().setStillCache(false);
    opaque = images.get("opaque", [] { return square(200, 40, 30, 255); });
    glass = images.get("glass", [] { return square(30, 90, 220, 140); });
    ring = images.get("ring", [] { return square(240, 200, 20, 255, true); });
  }
  DrawItem image(std::uint64_t source, engine::ImageId id, float x, float y, float size, float alpha = 1) const {
    DrawItem d;
    d.image = id;
    d.center = {x, y};
    d.size = {size, size};
    d.color = engine::Color{1, 1, 1, alpha};
    d.source = source;
    return d;
  }
  DrawItem text(std::uint64_t source, const std::string& s, float x, float y) const {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.text = s;
    d.textSize = 0.6f;
    d.center = {x, y};
    d.shadow = true;
    d.source = source;
    return d;
  }
  // Draws the frame both ways; the pictures must be the same to the last bit.
  void expectSame(const DrawList& list, const std::string& what) {
    // `cached` carries its state from one call to the next, so the order of the frames is part of
    // what is tested.
    cached->draw(list);
    direct->painter().paint(list);  // whole, item by item
    const Pixmap a = cached->pixels(), b = direct->pixels();
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    long differ = 0;
    // Counts differing channel bytes, not pixels.
    for (std::size_t i = 0; i < a.rgba.size(); ++i) differ += a.rgba[i] != b.rgba[i];
    EXPECT_EQ(differ, 0) << what;
  }

  // Declared before the screens that are opened with them, so they are destroyed after them.
  platform::Log log;
  engine::ImageBank images;
  std::unique_ptr<platform::Offscreen> cached, direct;
  engine::ImageId opaque, glass, ring;
};

TEST_F(StillLayersTest, FramesLookAsIfDrawnItemByItem) {
  // A still scene: a backdrop, a glass pane, a ring, a caption; item 10 moves among them.
  const auto scene = [&](float moverX, float moverY, bool label, bool swapped, float shade, bool sourced) {
    DrawList l;
    // 12 units at 32 pixels each is 384 pixels, more than the 320 of the screen's height.
    l.push_back(image(2, opaque, 0, 0, 12));
    DrawItem a = image(4, glass, -0.5f, 0.5f, 2), b = image(6, ring, 0.3f, 0.2f, 2);
    // The items trade places whole, source included, so 4 and 6 change order around the moving
    // item 10.
    if (swapped) std::swap(a, b);
    l.push_back(a);
    l.push_back(image(10, glass, moverX, moverY, 1.5f));
    l.push_back(b);
    if (label) l.push_back(text(9, "Hello", 0, -1));
    l.push_back(image(12, ring, 1.2f, -2, 1));
    l.push_back(text(13, "Still", -1, 3));
    // At zero the shade is left out, so the list also grows by an item when the fade begins.
    if (shade > 0) l.push_back(image(14, glass, 0, 0, 12, shade));
    if (!sourced)
      for (auto& item : l) item.source = 0;
    return l;
  };
  struct Case {
    const char* name;
    std::function<DrawList(int)> frame;
  };
  // Ten frames each: the label shows in frames 1, 4 and 7, the swap holds from frame 4, and the
  // nudge is off its rest only in frames 1 and 6.
  const Case cases[] = {
      {"an item slides under and over still ones",
       [&](int f) { return scene(-2 + 0.3f * f, -1.5f + 0.25f * f, false, false, 0, true); }},
      {"a label comes and goes over the moving item",
       [&](int f) { return scene(0.1f * f, 0, f % 3 == 1, false, 0, true); }},
      {"two still items change places", [&](int f) { return scene(0.05f * f, 0, false, f >= 4, 0, true); }},
      {"a shade fades in over everything", [&](int f) { return scene(0, 0.1f * f, false, false, 0.08f * f, true); }},
      {"a nudge that rests and comes back",
       [&](int f) { return scene(f % 5 < 2 ? 0.2f * (f % 5) : 0, 0, false, false, 0, true); }},
      {"items that do not say where they come from", [&](int f) { return scene(0.2f * f, 0, false, false, 0, false); }},
  };
  // Both screens live through all the cases, so each case starts from whatever the one before left
  // in `cached`.
  for (const Case& c : cases)
    for (int f = 0; f < 10; ++f) expectSame(c.frame(f), std::string(c.name) + ", frame " + std::to_string(f));
}

TEST_F(StillLayersTest, OnlyWhatMovesIsDrawnOnceThePictureIsMade) {
  // Twenty still tiles, and two of them nudged in turn, again and again.
  const auto frame = [&](int f) {
    DrawList l;
    l.push_back(image(1, opaque, 0, 0, 12));
    for (int i = 0; i < 20; ++i) {
      // Five columns and four rows; i / 5 is meant to be whole. Tiles of 0.8 stand 1.1 apart, so a
      // nudge of at most 0.15 touches no neighbour.
      float x = -2.2f + 1.1f * (i % 5), y = -3 + 1.6f * (i / 5);
      const int phase = f % 8;
      // In a round of eight frames tile 3 moves in phases 0 to 2 and tile 11 in phases 4 to 6;
      // both rest in phases 3 and 7.
      if (i == 3 && phase < 3) x += 0.05f * (phase + 1);
      if (i == 11 && phase >= 4 && phase < 7) y += 0.05f * (phase - 3);
      l.push_back(image(100 + i, i % 2 ? glass : ring, x, y, 0.8f));
    }
    return l;
  };
  for (int f = 0; f < 24; ++f) {
    expectSame(frame(f), "frame " + std::to_string(f));
    // Tells of the draw expectSame has just made, so it must be read after it.
    const auto& stats = cached->painter().lastFrame();
    if (f == 0) {
      EXPECT_FALSE(stats.fromPicture) << "a new list is drawn as it is";
    }
    // The first round shows both nudges once; frames 1 to 7 are checked for their pixels only,
    // since the picture may still be remade there.
    if (f >= 8) {
      EXPECT_TRUE(stats.fromPicture) << f;
      EXPECT_FALSE(stats.pictureMade) << "both nudges are known by now; frame " << f;
      // Two of the 21 items at most, though no frame has more than one tile off its place.
      EXPECT_LE(stats.itemsDrawn, 2) << f;
    }
  }
}

}  // namespace
