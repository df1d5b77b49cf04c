// The offscreen renderer: where images and text land, their colours, mirroring, turning, letterbox.
#include "platform/render/offscreen.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/draw_list.h"
#include "platform/engine/images.h"
#include "platform/log.h"
#include "platform/render/letterbox.h"
#include "platform/temp_dir.h"

namespace {

using engine::DrawItem;
using engine::Pixmap;

// Fills a pixmap: the top half (or left half) one colour, the rest another.
Pixmap halves(bool leftRight, std::uint32_t first, std::uint32_t second) {
  Pixmap p(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Row 0 is the top of the picture and column 0 its left edge, so the first colour goes to
      // the top or to the left half.
      const std::uint32_t c = (leftRight ? x < 8 : y < 8) ? first : second;
      std::uint8_t* px = p.at(x, y);
      // The colour is 0xRRGGBB and the pixel bytes are in the order red, green, blue, alpha.
      px[0] = (c >> 16) & 0xFF;
      px[1] = (c >> 8) & 0xFF;
      px[2] = c & 0xFF;
      px[3] = 0xFF;
    }
  return p;
}

// Ints instead of bytes, so that gtest prints channels as numbers and not as characters.
struct Rgb {
  int r, g, b;
};

// Holds the image bank, the log and one renderer at a time. The renderer is declared last, so it
// is destroyed before the bank and the log it was opened with.
class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.toStderr(false);
    log.capture(true);
  }
  // Opening again destroys the previous renderer, so a reference from an earlier call must not be
  // used afterwards. EXPECT stands here because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  platform::Offscreen& open(int w = 720, int h = 1280) {
    auto made = platform::Offscreen::open(images, log, w, h);
    EXPECT_TRUE(made) << (made ? "" : made.error());
    screen = std::move(made).value();
    return *screen;
  }
  Rgb at(int x, int y) const {
    // Reads the whole picture back on each call. The channels are copied out because px points
    // into p, which ends with this function.
    const Pixmap p = screen->pixels();
    const std::uint8_t* px = p.at(x, y);
    return {px[0], px[1], px[2]};
  }
  DrawItem image(engine::ImageId id, engine::Vec2 center, engine::Vec2 size) const {
    DrawItem d;
    d.image = id;
    d.center = center;
    d.size = size;
    return d;
  }
  DrawItem text(const std::string& s, engine::Align align, float wrap = 0) const {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.text = s;
    // At 128 px a unit this is 64 px, the figure the text tests count in.
    d.textSize = 0.5f;
    d.align = align;
    d.wrapWidth = wrap;
    return d;
  }
  // The horizontal and vertical extent of bright pixels.
  struct Extent {
    // The limits start inside out, so the first bright pixel sets all four. If nothing is bright,
    // right stays -1, which tests check before they trust the extent.
    int left = 100000, right = -1, top = 100000, bottom = -1;
  };
  // Looks at red alone, which is enough for white text on black; the threshold of 200 leaves out
  // the faint edge pixels of letters.
  Extent bright() const {
    const Pixmap p = screen->pixels();
    Extent e;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y)[0] > 200) {
          e.left = std::min(e.left, x);
          e.right = std::max(e.right, x);
          e.top = std::min(e.top, y);
          e.bottom = std::max(e.bottom, y);
        }
    return e;
  }

  platform::Log log;
  engine::ImageBank images;
  std::unique_ptr<platform::Offscreen> screen;
};

TEST(Letterbox, KeepsNineBySixteenCentredInAnyOutput) {
  struct Case {
    int w, h;
    float x, y, width, height;
  };
  // In the square output the height is the limit: 1000 * 9 / 16 = 562.5 wide, and half of the
  // remaining 437.5 is 218.75. In the tall one the width is the limit: 720 * 16 / 9 = 1280 high,
  // with 360 above and below.
  const Case cases[] = {
      {720, 1280, 0, 0, 720, 1280},
      {450, 800, 0, 0, 450, 800},
      {1000, 1000, 218.75f, 0, 562.5f, 1000},  // bars left and right
      {720, 2000, 0, 360, 720, 1280},          // bars above and below
  };
  for (const Case& c : cases) {
    const auto box = platform::Letterbox::fit(c.w, c.h);
    EXPECT_FLOAT_EQ(box.x, c.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.y, c.y) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.width, c.width) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.height, c.height) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, MapsOutputPixelsToTheReferenceScreenAndClampsTheBars) {
  const auto box = platform::Letterbox::fit(1000, 1000);
  const engine::Vec2 topLeft = box.toReference({218.75f, 0});
  const engine::Vec2 centre = box.toReference({500, 500});
  // One output pixel is 720 / 562.5 = 1.28 reference pixels here. Unclamped, the point would map
  // to about -267 and 1536, so both coordinates are pulled back to the nearest edge.
  const engine::Vec2 onBar = box.toReference({10, 1200});
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 0);
  EXPECT_FLOAT_EQ(centre.x, 360);
  EXPECT_FLOAT_EQ(centre.y, 640);
  EXPECT_FLOAT_EQ(onBar.x, 0);
  EXPECT_FLOAT_EQ(onBar.y, 1280);
  // This direction starts from world units and not from reference pixels. The world is 10 units
  // high with its origin in the centre, so y = 5 is the top edge.
  const engine::Vec2 world = box.toOutput({0, 5});
  EXPECT_FLOAT_EQ(world.x, 500);
  EXPECT_FLOAT_EQ(world.y, 0);
}

TEST_F(OffscreenTest, ImagesLandWhereTheWorldSaysInTheirTint) {
  auto& s = open();
  const auto white = images.get("white", [] { return halves(false, 0xFFFFFF, 0xFFFFFF); });
  DrawItem plain = image(white, {0, 0}, {1, 1});
  DrawItem tinted = image(white, {-2, 4}, {0.5f, 0.5f});
  tinted.color = engine::rgb(0x00FF00);
  DrawItem faint = image(white, {2, -4}, {0.5f, 0.5f});
  faint.color = engine::Color{1, 1, 1, 0.5f};
  s.draw({plain, tinted, faint});
  // World (0,0) is the screen's centre; a unit is 128 px; y goes up.
  EXPECT_EQ(at(360, 640).r, 255);
  // A size of 1 is 128 px, so the image ends 64 px from its centre: 60 is inside and 70 outside.
  EXPECT_EQ(at(360 + 60, 640).r, 255);
  EXPECT_EQ(at(360 + 70, 640).r, 0);
  // World (-2, 4) is 256 px left of the centre and 512 px above it.
  const Rgb green = at(360 - 256, 640 - 512);
  EXPECT_EQ(green.r, 0);
  EXPECT_EQ(green.g, 255);
  EXPECT_NEAR(at(360 + 256, 640 + 512).r, 128, 2) << "half opacity over black";
}

TEST_F(OffscreenTest, MirroringAndTurningMoveTheHalvesOfAnImage) {
  auto& s = open();
  const auto redBlue = images.get("red-left", [] { return halves(true, 0xFF0000, 0x0000FF); });
  const auto redTop = images.get("red-top", [] { return halves(false, 0xFF0000, 0x0000FF); });
  DrawItem mirrored = image(redBlue, {-1.5f, 0}, {1, 1});
  mirrored.flipX = true;
  DrawItem turned = image(redTop, {1.5f, 0}, {1, 1});
  turned.rotation = 90;  // anticlockwise: the top goes to the left
  s.draw({mirrored, turned});
  // The image's centre is 1.5 * 128 = 192 px left of the middle and each half is 64 px wide, so a
  // probe 40 px to either side lies well within one colour.
  EXPECT_GT(at(360 - 192 - 40, 640).b, 200) << "mirrored: blue on the left";
  EXPECT_GT(at(360 - 192 + 40, 640).r, 200);
  EXPECT_GT(at(360 + 192 - 40, 640).r, 200) << "turned: red on the left";
  EXPECT_GT(at(360 + 192 + 40, 640).b, 200);
}

TEST_F(OffscreenTest, AnOutputOfAnotherShapeIsLetterboxed) {
  auto& s = open(1000, 1000);
  const auto white = images.get("white", [] { return halves(false, 0xFFFFFF, 0xFFFFFF); });
  // At twice the world's size the image would cover the bars if drawing were not clipped. The
  // picture spans x from 218.75 to 781.25, so 100 and 900 are on the bars.
  s.draw({image(white, {0, 0}, {engine::kWorldWidth * 2, engine::kWorldHeight * 2})});
  EXPECT_EQ(at(100, 500).r, 0) << "the bar stays black even under an oversized image";
  EXPECT_EQ(at(500, 500).r, 255);
  EXPECT_EQ(at(900, 500).r, 0);
}

TEST_F(OffscreenTest, TextIsAlignedAtItsPosition) {
  struct Case {
    engine::Align align;
    int minLeft, maxRight;  // where the bright pixels may be, in px
  };
  const Case cases[] = {
      {engine::Align::Center, 360 - 200, 360 + 200},
      {engine::Align::Left, 360, 720},
      {engine::Align::Right, 0, 360},
  };
  // Left-aligned text begins at its position and right-aligned text ends there. The 2 px of slack
  // below are for softened letter edges.
  for (const Case& c : cases) {
    auto& s = open();
    s.draw({text("Hexspin", c.align)});
    const Extent e = bright();
    ASSERT_GE(e.right, 0) << "some text was drawn";
    EXPECT_GE(e.left, c.minLeft - 2);
    EXPECT_LE(e.right, c.maxRight + 2);
    EXPECT_GT(e.right - e.left, 100) << "0.5 units is 64 px a letter's height";
    EXPECT_NEAR((e.top + e.bottom) / 2.0, 640, 24) << "the line is centred on the position";
    if (c.align == engine::Align::Center) {
      EXPECT_NEAR((e.left + e.right) / 2.0, 360, 6);
    }
  }
}

TEST_F(OffscreenTest, LongTextWrapsWithinItsWidthAndBreaksAtNewlines) {
  auto& s = open();
  s.draw({text("one two three four five six", engine::Align::Center, 2.0f)});
  const Extent wrapped = bright();
  // The wrap width of 2 units is 256 px, with 4 px of slack.
  EXPECT_LE(wrapped.right - wrapped.left, 2 * 128 + 4);
  EXPECT_GT(wrapped.bottom - wrapped.top, 2 * 64) << "more than two lines";

  // No wrap width is given, so the newline alone must make the second line. The new frame replaces
  // the old one; text left over from it would spoil the extent.
  s.draw({text("one\ntwo", engine::Align::Center)});
  const Extent broken = bright();
  EXPECT_GT(broken.bottom - broken.top, 64);
}

TEST_F(OffscreenTest, UploadedImagesLeaveTheBankAndImagesOffThePictureAreNotUploaded) {
  int made = 0;
  // The maker function can run more than once for an image, because the bank may drop the pixels
  // and need them again. The counter shows when that happens.
  const auto seen = images.get("seen", [&made] {
    ++made;
    return halves(false, 0xFF0000, 0x00FF00);
  });
  int madeBeside = 0;
  const auto beside = images.get("beside", [&madeBeside] {
    ++madeBeside;
    return halves(false, 0xFFFFFF, 0xFFFFFF);
  });
  // Asking for the pixels runs the maker. The copy is kept for comparison and the counter is
  // reset, so that only later runs are counted.
  const Pixmap original = images.pixmap(seen);
  made = 0;
  // One page to the right of the screen, as a pager's next page rests; and one turned so only
  // its corner reaches in over the left edge.
  DrawItem turned = image(beside, {-engine::kWorldWidth / 2 - 0.6f, 0}, {1, 1});
  // Upright, the square would end 0.5 units from its centre and miss the edge, which is 0.6 away.
  // Turned by 45 degrees its corner reaches about 0.707, so some 13 px come into view.
  turned.rotation = 45;
  open().draw({image(seen, {0, 0}, {1, 1}), image(beside, {engine::kWorldWidth, 0}, {1, 1})});
  EXPECT_FALSE(images.hasPixels(seen)) << "the texture holds the picture now";
  EXPECT_EQ(madeBeside, 0) << "never drawn, never uploaded";
  EXPECT_GT(at(360, 640 - 32).r, 200);
  EXPECT_GT(at(360, 640 + 32).g, 200);

  EXPECT_EQ(images.pixmap(seen).rgba, original.rgba) << "asked for, the pixels are drawn again";
  EXPECT_EQ(made, 1);
  // The new renderer has no textures yet, so it has to take the pixels from the bank again.
  open().draw({image(seen, {0, 0}, {1, 1}), turned});
  EXPECT_GT(at(360, 640 - 32).r, 200) << "a second renderer uploads it again";
  EXPECT_EQ(madeBeside, 1) << "a corner on the picture is enough to draw it";
  EXPECT_GT(at(2, 640).r, 200);
}

TEST_F(OffscreenTest, TextShadowsAreDarkAndKeepTheirColourUnderATint) {
  // A mid grey background leaves room for the shadow to be darker, which black would not.
  const auto grey = images.get("grey", [] { return halves(false, 0x808080, 0x808080); });
  DrawItem red = text("I", engine::Align::Center);
  red.textSize = 1.5f;
  red.color = engine::rgb(0xFF0000);
  red.shadow = true;
  auto& s = open();
  s.draw({image(grey, {0, 0}, {engine::kWorldWidth, engine::kWorldHeight}), red});
  const Pixmap p = s.pixels();
  // The stem of the I: the reddest column at the line's middle; the shadow falls right of it.
  int stem = -1, reddest = -1;
  // Red minus green is 0 on the grey and large on the text, so it finds the letter whatever the
  // brightness.
  for (int x = 300; x < 420; ++x)
    if (p.at(x, 640)[0] - p.at(x, 640)[1] > reddest) reddest = p.at(x, 640)[0] - p.at(x, 640)[1], stem = x;
  ASSERT_GT(reddest, 200) << "the text is red";
  // Walks right until the red has nearly faded; the probe 3 px further on then falls on the shadow
  // and not on the letter's soft edge. The bound of 719 is the last column.
  int right = stem;
  while (right < 719 && p.at(right, 640)[0] - p.at(right, 640)[1] > 20) ++right;
  const std::uint8_t* shade = p.at(right + 3, 640);
  EXPECT_LT(shade[0], 110) << "darker than the grey behind";
  EXPECT_NEAR(shade[0], shade[1], 3) << "the shadow is not tinted";
  EXPECT_NEAR(shade[1], shade[2], 3);
  EXPECT_NEAR(p.at(360, 400)[0], 128, 1) << "far from the text, the background is untouched";
}

TEST_F(OffscreenTest, TextReachingInFromOffThePictureIsDrawn) {
  auto& s = open();
  DrawItem t = text("Hexspin hexspin", engine::Align::Left);
  // The position itself is outside the picture, so a visibility test on the position alone would
  // drop text whose later letters are visible.
  t.center = {-engine::kWorldWidth / 2 - 1, 0};  // starts a unit left of the picture
  s.draw({t});
  const Extent e = bright();
  ASSERT_GE(e.right, 0) << "the part on the picture is drawn";
  EXPECT_LE(e.left, 2) << "from the picture's edge";
}

TEST_F(OffscreenTest, ScreenshotsArePngFilesOfTheOutput) {
  auto& s = open();
  s.draw({});
  testing_support::TempDir dir;
  std::string error;
  EXPECT_TRUE(s.screenshot(dir.file("x.png"), &error)) << error;
  // A PNG file starts with the byte 0x89, so the letters begin at index 1.
  EXPECT_EQ(testing_support::readBytes(dir.file("x.png")).substr(1, 3), "PNG");
  // The directory does not exist, so writing fails and the message must carry the path.
  EXPECT_FALSE(s.screenshot(dir.file("missing/x.png"), &error));
  EXPECT_NE(error.find("missing/x.png"), std::string::npos) << error;
}

}  // namespace
