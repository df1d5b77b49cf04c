// The art canvas: shape distances, smooth filled areas, compositing "over", gradients, shadows.
#include "art/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace art {
namespace {

struct DistanceCase {
  std::string name;
  Shape shape;
  Vec2 at;
  float expected;
};

// Distances are negative inside a shape, zero on its edge and positive outside.
TEST(ArtShapes, MeasureSignedDistances) {
  // Rectangles take a centre and half sizes. For the rounded corner, the corner circle is centred
  // at (6, 6), so (10, 10) lies 4√2 from it and 4√2 - 4, about 1.66, from the edge. For the
  // quarter arc, the nearest point is its end at (10, 0), which is √200 away, less the half width
  // of 1. The square's (13, 14) is a 3-4-5 triangle from its corner.
  const std::vector<DistanceCase> cases = {
      {"circle centre", circle({10, 10}, 5), {10, 10}, -5},
      {"circle outside", circle({10, 10}, 5), {20, 10}, 5},
      {"rect side", roundedRect({0, 0}, {10, 5}, 0), {0, 8}, 3},
      {"rect inside", roundedRect({0, 0}, {10, 5}, 0), {0, 1}, -4},
      {"rounded corner", roundedRect({0, 0}, {10, 10}, 4), {10, 10}, 4 * std::sqrt(2.0f) - 4},
      {"clockwise square", polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {5, 5}, -5},
      {"anticlockwise square", polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), {5, 5}, -5},
      {"square outside", polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {13, 14}, 5},
      {"rounded polygon keeps its sides", polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2), {5, 0}, 0},
      {"capsule", capsule({0, 0}, {10, 0}, 2), {5, 5}, 3},
      {"arc band", arc({0, 0}, 10, 0, std::numbers::pi_v<float>, 1), {0, 10}, -1},
      {"arc outside its span", arc({0, 0}, 10, 0, std::numbers::pi_v<float> / 2, 1), {0, -10}, std::sqrt(200.0f) - 1},
      {"union", unite(circle({0, 0}, 2), circle({10, 0}, 2)), {7, 0}, 1},
      {"subtract", subtract(circle({0, 0}, 10), circle({0, 0}, 4)), {0, 0}, 4},
      {"grown", grown(circle({0, 0}, 3), 2), {0, 0}, -5},
      {"translated", translated(circle({0, 0}, 3), {5, 0}), {5, 0}, -3},
      {"rotated", rotated(roundedRect({0, 0}, {10, 1}, 0), {0, 0}, std::numbers::pi_v<float> / 2), {0, 9}, -1},
  };
  for (const DistanceCase& c : cases) EXPECT_NEAR(c.shape(c.at), c.expected, 0.02f) << c.name;
}

// The size is the distance to a corner, while a flat side lies at 10 * √3 / 2, about 8.66. A probe
// at 9.5 falls between the two, so its sign tells a corner from a side. Since y grows downwards,
// -9.5 is up.
TEST(ArtShapes, HexagonsPointWhereAsked) {
  const Shape pointy = hexagon({0, 0}, 10, true);
  const Shape flat = hexagon({0, 0}, 10, false);
  EXPECT_LT(pointy({0, -9.5f}), 0) << "pointy top has a corner straight up";
  EXPECT_GT(pointy({-9.5f, 0}), 0) << "and a flat side to the left";
  EXPECT_GT(flat({0, -9.5f}), 0);
  EXPECT_LT(flat({-9.5f, 0}), 0);
}

// Both outlines differ between top and bottom, so these probes also catch a shape drawn upside
// down.
TEST(ArtShapes, StarsAndHeartsHaveTheirOutline) {
  const Shape s = starShape({0, 0}, 10, 4);
  EXPECT_LT(s({0, -9.5f}), 0) << "a point straight up";
  EXPECT_GT(s({0, 9}), 0) << "a notch straight down";
  const Shape h = heart({0, 0}, 20);
  EXPECT_LT(h({-5, -3}), 0) << "left lobe";
  EXPECT_GT(h({0, -8.2f}), 0) << "cleft between the lobes";
  EXPECT_LT(h({0, 7}), 0) << "towards the tip";
  EXPECT_GT(h({8, 8}), 0) << "beside the tip";
}

TEST(ArtCanvas, FillsTheAreaOfAShapeWithSmoothEdges) {
  Canvas canvas(64, 64);
  canvas.fill(circle({32, 32}, 20), Color{1, 1, 1, 1});
  const engine::Pixmap p = canvas.pixmap();
  double area = 0;
  int partial = 0;
  // Starts at 3 and steps by 4 to visit the alpha byte of each RGBA pixel. Summed as fractions of
  // 255, the alphas give the covered area in pixels.
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) {
    area += p.rgba[i] / 255.0;
    partial += p.rgba[i] > 0 && p.rgba[i] < 255;
  }
  // The circle's area is about 1257 pixels, so one percent allows an error of about 12.6.
  EXPECT_NEAR(area, std::numbers::pi * 400, std::numbers::pi * 400 * 0.01);
  // The circumference is about 126 pixels, so a smooth edge leaves well over 60 pixels partly
  // covered, while a hard edge would leave none.
  EXPECT_GT(partial, 60) << "edges are anti-aliased";
}

TEST(ArtCanvas, CompositesOverAndKeepsColoursStraight) {
  Canvas canvas(20, 4);
  canvas.fillAll(Color{1, 0, 0, 1});
  // The rectangle reaches from x = -10 to x = 10, so column 3 is blended and column 16 stays plain
  // red. Half of 255 is 127.5, hence 128 for both red and blue, and the opaque ground keeps alpha
  // at 255.
  canvas.fill(roundedRect({0, 2}, {10, 10}, 0), Color{0, 0, 1, 0.5f});
  const engine::Pixmap p = canvas.pixmap();
  EXPECT_NEAR(p.at(3, 1)[0], 128, 1);
  EXPECT_NEAR(p.at(3, 1)[2], 128, 1);
  EXPECT_EQ(p.at(3, 1)[3], 255);
  EXPECT_EQ(p.at(16, 1)[0], 255);
  EXPECT_EQ(p.at(16, 1)[2], 0);

  Canvas clear(4, 4);
  // The circle covers the whole small canvas, so no edge softening affects the pixel read below.
  // Colour multiplied by alpha would show as blue 128 here instead of 255.
  clear.fill(circle({2, 2}, 10), Color{0, 0, 1, 0.5f});
  const engine::Pixmap c = clear.pixmap();
  EXPECT_EQ(c.at(1, 1)[2], 255) << "half-transparent blue stays pure blue";
  EXPECT_NEAR(c.at(1, 1)[3], 128, 1);
}

TEST(ArtCanvas, GradientsRunFromStopToStop) {
  Canvas canvas(4, 100);
  Paint paint = Paint::linear({0, 0}, Color{1, 0, 0, 1}, {0, 100}, Color{0, 0, 1, 1});
  // The middle stop is added after both ends, so it has to take its place between them.
  paint.stop(0.5f, Color{0, 1, 0, 1});
  canvas.fillAll(paint);
  const engine::Pixmap p = canvas.pixmap();
  EXPECT_GT(p.at(0, 0)[0], 245);
  EXPECT_GT(p.at(0, 50)[1], 245);
  EXPECT_GT(p.at(0, 99)[2], 245);
  // The centre of row 25 is at 25.5, just past halfway from red to green. The two channels are
  // therefore nearly equal, at about 0.49 and 0.51.
  EXPECT_NEAR(p.at(0, 25)[0], p.at(0, 25)[1], 8);
}

TEST(ArtCanvas, ShadowsFallWhereOffsetAndEraseCuts) {
  Canvas canvas(40, 40);
  // The offset moves the shadow's centre to y = 24, so it spans rows 18 to 30 before blurring. Row
  // 6 belongs to the shape itself and stays empty, since only the shadow is painted.
  canvas.shadow(circle({20, 12}, 6), {0, 12}, 3, Color{0, 0, 0, 1});
  const engine::Pixmap p = canvas.pixmap();
  EXPECT_GT(p.at(20, 24)[3], 200);
  EXPECT_EQ(p.at(20, 6)[3], 0);
  EXPECT_GT(p.at(20, 31)[3], 0) << "soft edge spreads past the shape";
  canvas.erase(circle({20, 24}, 4));
  EXPECT_EQ(canvas.pixmap().at(20, 24)[3], 0);
}

// Every kind of drawing, over band edges: a gradient, a glow, a shadow, a stroke, a cut-out and a
// layer drawn apart and laid on faded, as the backgrounds do.
void drawScene(Canvas& canvas) {
  // The height is that of the whole picture. A gradient fitted to rows(), the part a band holds,
  // would start afresh in each band.
  const float h = static_cast<float>(canvas.height());
  canvas.fillAll(Paint::linear({0, 0}, Color{0.1f, 0.1f, 0.3f, 1}, {0, h}, Color{0.4f, 0.2f, 0.5f, 1}));
  canvas.glow(circle({30, 60}, 8), 20, Color{1, 1, 0.5f, 0.4f});
  canvas.shadow(roundedRect({70, 128}, {20, 30}, 6), {3, 5}, 4, Color{0, 0, 0, 0.5f});
  canvas.fill(roundedRect({70, 128}, {20, 30}, 6), Paint::radial({64, 110}, 40, Color{1, 0, 0, 1}, Color{0, 0, 1, 1}));
  canvas.stroke(circle({50, 190}, 25), 3, Color{1, 1, 1, 0.8f});
  canvas.erase(circle({70, 128}, 5));
  const int left = 10, top = 100;
  // Subtracting top turns the band's rows into the layer's own. A band of 64 rows from row 64 asks
  // for layer rows -36 to 27, of which 0 to 27 exist, and these land on picture rows 100 to 127.
  Canvas layer(60, 80, canvas.firstRow() - top, canvas.rows());
  layer.fill(circle({30, 40}, 28), Color{0.2f, 0.9f, 0.4f, 1});
  canvas.composite(layer, left, top, 0.7f);
}

TEST(ArtCanvas, BandsPaintTheSamePixelsAsTheWholeCanvas) {
  constexpr int kW = 100, kH = 230;  // four bands, the last one short
  for (bool dither : {false, true}) {
    Canvas whole(kW, kH);
    drawScene(whole);
    const engine::Pixmap expected = whole.pixmap(dither);
    // The scene is painted once per band, so drawScene may depend on nothing but the canvas it is
    // given.
    const engine::Pixmap banded = paintInBands(kW, kH, dither, drawScene);
    ASSERT_EQ(banded.width, kW);
    ASSERT_EQ(banded.height, kH);
    // Plain equality inside EXPECT_TRUE keeps a failure from printing both buffers of 92,000
    // bytes. With dithering on, the pattern must follow the picture's rows, not the band's.
    EXPECT_TRUE(banded.rgba == expected.rgba) << "dither " << dither;
  }
}

TEST(ArtCanvas, ABandHoldsOnlyTheRowsOfThePictureItMeets) {
  struct Case {
    int firstRow, rows, expectFirst, expectRows;
  };
  // The picture has 100 rows. A band from 64 is cut to 36 rows, and one from -30 keeps its last
  // 20. Bands wholly above or below hold no rows and start at the nearer end, 0 or 100.
  const Case cases[] = {{0, 64, 0, 64}, {64, 64, 64, 36}, {-30, 50, 0, 20}, {-80, 50, 0, 0}, {120, 10, 100, 0}};
  for (const Case& c : cases) {
    Canvas band(10, 100, c.firstRow, c.rows);
    EXPECT_EQ(band.firstRow(), c.expectFirst) << c.firstRow;
    EXPECT_EQ(band.rows(), c.expectRows) << c.firstRow;
    band.fillAll(Color{1, 1, 1, 1});
    const engine::Pixmap p = band.pixmap();
    // The pixmap has the full picture height even for a band, and rows outside the band stay
    // transparent.
    for (int y = 0; y < 100; ++y)
      EXPECT_EQ(p.at(5, y)[3], y >= c.expectFirst && y < c.expectFirst + c.expectRows ? 255 : 0) << y;
  }
}

}  // namespace
}  // namespace art
