// The painter's image textures are what one screen needs whatever was shown before.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/draw_list.h"
#include "platform/engine/images.h"
#include "platform/log.h"
#include "platform/render/offscreen.h"
#include "platform/render/painter.h"

namespace {

// A quiet log, an image bank and a small offscreen screen drawing from it.
struct TextureBudget : ::testing::Test {
  platform::Log log;
  engine::ImageBank images;
  std::unique_ptr<platform::Offscreen> screen;

  void SetUp() override {
    log.toStderr(false);
    auto made = platform::Offscreen::open(images, log, 90, 160);
    ASSERT_TRUE(made);
    screen = std::move(made).value();
  }
};

TEST_F(TextureBudget, TexturesOfImagesNoLongerShownGoBeforeTheNextScreensCome) {
  const int side = 1024;  // 4 MB a texture
  const std::size_t each = std::size_t{side} * side * 4;
  const std::size_t spare = platform::Painter::kSpareTextureBytes;
  // While a screen's images are drawn, what the painter holds beyond those of this screen it
  // already took.
  int takenThisScreen = 0;
  std::size_t mostBeside = 0;
  std::vector<std::shared_ptr<int>> draws;
  std::vector<engine::ImageId> ids;
  for (int i = 0; i < 12; ++i) {
    draws.push_back(std::make_shared<int>(0));
    ids.push_back(images.get("planet" + std::to_string(i), [&, count = draws.back()] {
      ++*count;
      const std::size_t held = screen->painter().textureBytes();
      mostBeside = std::max(mostBeside, held - std::min(held, takenThisScreen * each));
      ++takenThisScreen;
      engine::Pixmap p(side, side);
      for (std::size_t k = 3; k < p.rgba.size(); k += 4) p.rgba[k] = 255;
      p.rgba[0] = 1;  // not one colour throughout, which would be filled in without its picture
      return p;
    }));
  }
  const auto show = [&](std::vector<int> which) {
    engine::DrawList list;
    for (int i : which) {
      engine::DrawItem d;
      d.image = ids[i];
      d.size = {1, 1};
      d.source = static_cast<std::uint64_t>(i + 1) << 1;
      list.push_back(d);
    }
    takenThisScreen = 0;
    screen->draw(list);
  };
  // Three planets a screen, every planet in turn: the last screen's go before this one's are drawn.
  for (int i = 0; i < 12; i += 3) {
    show({i, i + 1, i + 2});
    EXPECT_EQ(screen->painter().shownTextureBytes(), 3 * each) << i;
    EXPECT_LE(screen->painter().textureBytes(), 3 * each + spare) << i;
  }
  EXPECT_LE(mostBeside, spare) << "a new screen's images came while the last one's were held";
  EXPECT_EQ(*draws[11], 1);
  show({10, 11});
  EXPECT_EQ(*draws[10], 1) << "what is still held is not drawn again";
  show({0, 1});
  EXPECT_EQ(*draws[0], 2) << "the longest unshown went first and is drawn again when it comes back";
  // One screen showing more than the spare keeps all of it while it is shown.
  show({0, 1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(screen->painter().shownTextureBytes(), 8 * each);
  EXPECT_LE(screen->painter().textureBytes(), 8 * each + spare);
  show({0});
  EXPECT_LE(screen->painter().textureBytes(), each + spare);
}

TEST_F(TextureBudget, AnImageDrawnOnlyStretchedNearItsOwnSizeIsHeldOnceAtTheSizeItIsShown) {
  if (!platform::Painter::compositesOnSurfaces()) GTEST_SKIP() << "built without compositing on surfaces";
  int draws = 0;
  const engine::ImageId id = images.get("platform", [&] {
    ++draws;
    engine::Pixmap p(48, 48);  // drawn 16 pixels a unit
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        std::uint8_t* c = p.rgba.data() + (static_cast<std::size_t>(y) * p.width + x) * 4;
        c[0] = static_cast<std::uint8_t>(x * 4), c[1] = static_cast<std::uint8_t>(y * 4), c[2] = 90;
        c[3] = static_cast<std::uint8_t>(128 + x);
      }
    return p;
  });
  const auto show = [&](float size, float turn = 0) {
    engine::DrawList list;
    engine::DrawItem d;
    d.image = id;
    d.size = {size, size};
    d.rotation = turn;
    d.source = 2;
    list.push_back(d);
    screen->draw(list);
    return screen->painter().readPixels().rgba;
  };
  const std::vector<std::uint8_t> small = show(2.9f);  // 46 pixels
  EXPECT_EQ(screen->painter().textureBytes(), 0u) << "the image is held beside its stretched copy";
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(show(2.9f), small) << "the same pixels a frame later";
  EXPECT_EQ(draws, 1) << "drawn again while its stretched copy is shown";
  // Wanted at other sizes (an image that grows and shrinks), it is drawn once more and then kept.
  const std::vector<std::uint8_t> big = show(3.2f);
  EXPECT_EQ(draws, 2);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(show(2.5f + 0.1f * i), show(2.5f + 0.1f * i));
    EXPECT_EQ(show(3.2f), big);
  }
  EXPECT_EQ(show(2.9f), small);
  EXPECT_EQ(draws, 2) << "an image that changes size is drawn again frame after frame";
  EXPECT_GT(screen->painter().textureBytes(), 0u);
}

TEST_F(TextureBudget, AnImageOfOneColourIsDrawnAtAnySizeWithoutAStretchedCopy) {
  if (!platform::Painter::compositesOnSurfaces()) GTEST_SKIP() << "built without compositing on surfaces";
  // A shade over the whole screen: 8 x 8 of one colour drawn far larger than its own size, each
  // colour (opaque, see-through, tinted) as drawing it stretched gives it.
  struct Case {
    std::uint32_t rgba;
    engine::Color tint;
  };
  const Case cases[] = {
      {0x0B1020FFu, {1, 1, 1, 1}},
      {0x050812B0u, {1, 1, 1, 1}},
      {0xFFFFFF55u, {1, 1, 1, 1}},
      {0x4080C0FFu, {1, 1, 1, 0.5f}},
      {0x4080C0E8u, {0.25f, 0.75f, 1, 0.8f}},
  };
  for (const Case& c : cases) {
    const auto shadeOf = [&](std::uint32_t rgba, bool oneColour) {
      engine::Pixmap p(8, 8);
      for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = static_cast<std::uint8_t>(rgba >> 24), p.rgba[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        p.rgba[i + 2] = static_cast<std::uint8_t>(rgba >> 8), p.rgba[i + 3] = static_cast<std::uint8_t>(rgba);
      }
      // The same colour but for one pixel's unseen bit: the painter must stretch it.
      if (!oneColour) p.rgba[p.rgba.size() - 2] ^= 1;
      return p;
    };
    const std::string name = std::to_string(c.rgba) + "-" + std::to_string(c.tint.a);
    const engine::ImageId flat = images.get("flat-" + name, [&] { return shadeOf(c.rgba, true); });
    const engine::ImageId near = images.get("near-" + name, [&] { return shadeOf(c.rgba, false); });
    const auto show = [&](engine::ImageId id) {
      engine::DrawList list;
      engine::DrawItem under;  // something to be laid over
      under.image = images.get("under", [] {
        engine::Pixmap p(4, 4);
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = 200, p.rgba[i + 1] = 30, p.rgba[i + 3] = 255;
        return p;
      });
      under.size = {3, 4};
      under.source = 2;
      list.push_back(under);
      engine::DrawItem d;
      d.image = id;
      d.size = {7.3f, 9.1f};
      d.color = c.tint;
      d.source = 4;
      list.push_back(d);
      screen->draw(list);
      return screen->painter().readPixels().rgba;
    };
    const std::vector<std::uint8_t> filled = show(flat);
    EXPECT_EQ(screen->painter().stretchedBytes(), 0u) << name << ": a copy of one colour was kept";
    // Where the near one's odd pixel lands its stretch may differ by a unit; elsewhere it gives
    // the colour the fill must.
    const std::vector<std::uint8_t> stretched = show(near);
    EXPECT_GT(screen->painter().stretchedBytes(), 0u) << name;
    ASSERT_EQ(filled.size(), stretched.size());
    const std::size_t row = 90 * 4;
    for (std::size_t i = 0; i < filled.size() / 2 / row * row; ++i)
      ASSERT_EQ(filled[i], stretched[i]) << name << " at byte " << i;
  }
}

}  // namespace
