// The game's images: sizes, content, colours from the palette, shapes that tell kinds apart.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "art/art.h"
#include "art/image_stats.h"
#include "art/palette.h"

namespace {

using art_test::distance;
using art_test::rgbOf;

// The image is wrapped in a function so that it is drawn when its case is reached, and one image
// at a time is held. The width and height are the expected pixels.
struct SizeCase {
  std::string name;
  std::function<engine::Pixmap()> make;
  int width;
  int height;
};

// Sizes given in units become pixels at 128 per unit, rounded to the nearest: 0.351 gives 44.9 and
// so 45, while 0.3 gives 38.4 and so 38. The backgrounds have a fixed size, and solid takes its
// size in pixels directly.
TEST(ArtImages, HaveTheirSizeAndSomethingToShow) {
  const std::vector<SizeCase> cases = {
      {"gem default", [] { return art::gem(0); }, 100, 100},
      {"gem small", [] { return art::gem(5, 0.351f); }, 45, 45},
      {"filler", [] { return art::filler(2); }, 100, 100},
      {"outer cell", [] { return art::cell(false); }, 110, 110},
      {"inner cell", [] { return art::cell(true, 0.5f); }, 64, 64},
      {"target glow", [] { return art::targetGlow(0.387f); }, 50, 50},
      {"planet background", [] { return art::planetBackground(4); }, 720, 1280},
      {"space background", [] { return art::spaceBackground(); }, 720, 1280},
      {"planet disc", [] { return art::planetDisc(3, 1.5f, true); }, 192, 192},
      {"unreached disc", [] { return art::planetDisc(3, 1.5f, false); }, 192, 192},
      {"button", [] { return art::button(2.2f, 0.8f, art::ButtonStyle::Danger); }, 282, 102},
      {"round button", [] { return art::roundButton(0.8f, art::ButtonStyle::Gold); }, 102, 102},
      {"icon", [] { return art::icon(art::Icon::Trophy, 0.5f); }, 64, 64},
      {"panel", [] { return art::panel(4.5f, 3.0f); }, 576, 384},
      {"lit star", [] { return art::star(0.6f, true); }, 77, 77},
      {"unlit star", [] { return art::star(0.6f, false); }, 77, 77},
      {"arrow", [] { return art::directionArrow(true, false, 1.0f); }, 128, 128},
      {"pointer", [] { return art::pointer(0.8f); }, 102, 102},
      {"alien", [] { return art::alien(2.0f, true); }, 256, 256},
      {"level button", [] { return art::levelButton(0.9f, true); }, 115, 115},
      {"bar track", [] { return art::barTrack(3.0f, 0.3f); }, 384, 38},
      {"bar fill", [] { return art::barFill(3.0f, 0.3f); }, 384, 38},
      {"spark", [] { return art::spark(0.4f); }, 51, 51},
      {"rocket", [] { return art::rocket(0.8f); }, 102, 102},
      {"path dot", [] { return art::pathDot(0.15f); }, 19, 19},
      {"glow", [] { return art::glow(1.0f, 0xFF8800); }, 128, 128},
      {"solid", [] { return art::solid(7, 3, 0x10162680); }, 7, 3},
  };
  for (const SizeCase& c : cases) {
    const engine::Pixmap p = c.make();
    EXPECT_EQ(p.width, c.width) << c.name;
    EXPECT_EQ(p.height, c.height) << c.name;
    // Four bytes per pixel with no padding between rows; the other checks here that step through
    // rgba by four depend on it. A background holds 720 * 1280 * 4 = 3686400 bytes.
    EXPECT_EQ(p.rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4) << c.name;
    // One pixel above the limit is enough. The limit has to stay below 128, because the solid case
    // has an alpha of 0x80 throughout.
    EXPECT_GT(art_test::maxAlpha(p), 100) << c.name << " shows nothing";
  }
}

TEST(ArtImages, PlatformIsAFlatTopHexagonOfTheGivenWidth) {
  const engine::Pixmap p = art::platform(0, 4.0f);
  EXPECT_EQ(p.width, 512);
  // A regular hexagon lying on a flat side is 0.866 times as high as it is wide, here about 443
  // pixels. The bounds, 435 and 512, leave room for some extra depth below the top face.
  EXPECT_GT(p.height, 512 * 0.85);
  EXPECT_LT(p.height, 512 * 1.0);
  // Flat top: the top edge runs across the middle; the left and right ends are corners.
  EXPECT_GT(p.at(256, 40)[3], 200);
  // In a regular hexagon 512 wide the top edge starts at x = 128, and 40 rows down the slanted
  // side has reached about x = 105. So x = 60 is outside there, while at half height the corner
  // reaches the left border and x = 30 is inside.
  EXPECT_LT(p.at(60, 40)[3], 20);
  EXPECT_GT(p.at(30, p.height / 2)[3], 200);
}

TEST(ArtImages, DegenerateSizesGiveOnePixelNotACrash) {
  // NaN is tried apart from zero and negative sizes because comparisons such as units <= 0 are
  // false for it, so a guard written that way would let it through.
  for (float units : {0.0f, -3.0f, std::nanf("")}) {
    EXPECT_EQ(art::gem(1, units).width, 1);
    EXPECT_EQ(art::panel(units, units).height, 1);
  }
  // Both sides are raised to one pixel, and one pixel is four bytes. Multiplying the raw sizes
  // would give 0.
  EXPECT_EQ(art::solid(0, -2, 0xFFFFFFFF).rgba.size(), 4u);
}

TEST(ArtImages, SolidIsOneColourEverywhere) {
  // Four different bytes make a swapped channel visible. The order is red, green, blue, alpha, and
  // the colour has to be stored as given, not multiplied by the alpha of 0x78.
  const engine::Pixmap p = art::solid(5, 4, 0x12345678);
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    ASSERT_EQ(p.rgba[i], 0x12);
    ASSERT_EQ(p.rgba[i + 1], 0x34);
    ASSERT_EQ(p.rgba[i + 2], 0x56);
    ASSERT_EQ(p.rgba[i + 3], 0x78);
  }
}

TEST(ArtImages, AreTheSameOnEveryRun) {
  // Both calls run in one process, so a drawing that took its scattered detail from a generator
  // carried on between calls would fail here.
  EXPECT_EQ(art::planetBackground(8).rgba, art::planetBackground(8).rgba);
  EXPECT_EQ(art::spaceBackground().rgba, art::spaceBackground().rgba);
  EXPECT_EQ(art::filler(1).rgba, art::filler(1).rgba);
}

TEST(ArtPieces, EveryKindHasItsOwnShape) {
  std::vector<std::vector<bool>> masks;
  // All kinds are drawn at the default size, which the overlap measure needs: it walks both masks
  // by the length of the first.
  for (int k = 0; k < art::kGemKinds; ++k) masks.push_back(art_test::maskOf(art::gem(k)));
  for (int a = 0; a < art::kGemKinds; ++a) {
    // Starting at a + 1 compares each pair once and leaves out a kind against itself, whose
    // overlap would be 1.
    for (int b = a + 1; b < art::kGemKinds; ++b) {
      // Round convex shapes of one size overlap by up to about 0.85 even when plainly different;
      // one shape drawn for two kinds would overlap fully.
      EXPECT_LT(art_test::iou(masks[a], masks[b]), 0.88) << "kinds " << a << " and " << b;
    }
  }
}

TEST(ArtPieces, WearTheirPaletteColour) {
  for (int k = 0; k < art::kGemKinds; ++k) {
    const engine::Pixmap p = art::gem(k);
    // The upper bounds are exclusive, so this is an 8 by 8 patch, x 46 to 53 and y 54 to 61, a
    // little below the middle of the 100 pixel gem.
    const art_test::Rgb centre = art_test::meanColour(p, 46, 54, 54, 62);
    // The distance is the largest difference in a single channel, so 40 means that red, green and
    // blue must each be within 40 of the palette.
    EXPECT_LT(distance(centre, rgbOf(art::palette::kGem[k])), 40) << "kind " << k;
  }
}

TEST(ArtPieces, FillersAreDullerThanEveryPiece) {
  for (int v = 0; v < art::kFillerVariants; ++v) {
    // Saturation and value both run from 0 to 1, and pixels with an alpha below 200 are skipped,
    // so soft edges do not shift the result. The margins below are on that scale.
    const art_test::Tone stone = art_test::toneOf(art::filler(v));
    for (int k = 0; k < art::kGemKinds; ++k) {
      const art_test::Tone piece = art_test::toneOf(art::gem(k));
      if (k == 7) {
        // The white piece has no hue to compare: it stands apart by brightness instead.
        EXPECT_LT(stone.value + 0.3, piece.value) << "filler " << v;
      } else {
        EXPECT_LT(stone.saturation + 0.1, piece.saturation) << "filler " << v << " kind " << k;
      }
    }
  }
}

TEST(ArtPieces, FillerVariantsDiffer) {
  // Comparing whole buffers catches a difference in a single pixel. Variant 3 being variant 0
  // again means that callers may pass a number past the last variant.
  EXPECT_NE(art::filler(0).rgba, art::filler(1).rgba);
  EXPECT_NE(art::filler(1).rgba, art::filler(2).rgba);
  EXPECT_EQ(art::filler(3).rgba, art::filler(0).rgba) << "variants wrap";
}

TEST(ArtBoard, InnerCellsCarryAVisibleRingMark) {
  const engine::Pixmap inner = art::cell(true);
  const engine::Pixmap outer = art::cell(false);
  // Light pixels on the ring between the piece and the cell's edge.
  auto lightOnRing = [](const engine::Pixmap& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        // The half moves from a pixel's corner to its centre, so the distance is symmetric about
        // the middle of the cell.
        const double r = std::hypot(x + 0.5 - p.width / 2.0, y + 0.5 - p.height / 2.0);
        // For the default cell of 110 pixels the ring lies between radii 39.6 and 45.1. Light is
        // judged by the red channel alone, and alpha plays no part.
        if (r > 0.36 * p.width && r < 0.41 * p.width && p.at(x, y)[0] > 60) ++n;
      }
    }
    return n;
  };
  EXPECT_GT(lightOnRing(inner), 100);
  // The outer cell is measured against the inner one, not against zero, so a few light pixels are
  // tolerated: with 200 on the inner cell, up to 49 pass.
  EXPECT_LT(lightOnRing(outer), lightOnRing(inner) / 4);
}

TEST(ArtPlanets, NamesFollowTheThemeTableAndWrap) {
  const char* names[] = {"Mint Moon", "Ember", "Glacier", "Orchid", "Dune", "Moss", "Coral", "Storm", "Aurora", "Nova"};
  // The literal table fixes the order as well as the words, so reordering the themes fails here.
  // The checks after it cover both ends: 10 wraps to the first name and -1 to the last.
  for (int t = 0; t < art::kPlanetThemes; ++t) EXPECT_EQ(art::planetName(t), names[t]);
  EXPECT_EQ(art::planetName(10), "Mint Moon");
  EXPECT_EQ(art::planetName(-1), "Nova");
}

TEST(ArtPlanets, BackgroundsAreOpaqueAndWearTheirOwnGradient) {
  for (int t = 0; t < art::kPlanetThemes; ++t) {
    const engine::Pixmap p = art::planetBackground(t);
    // Starting at 3 and stepping by four visits the alpha bytes. ASSERT stops at the first bad
    // one; otherwise a translucent background could report up to 921600 failures.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) ASSERT_EQ(p.rgba[i], 255) << "theme " << t;
    // The middle band of the screen is sky (the planet sits in a corner): the gradient between
    // the theme's top and bottom colours, closer to its own than to any other theme's.
    const art_test::Rgb band = art_test::meanColour(p, 0, 600, 720, 680);
    // Mixes the two colours channel by channel, 56 parts top to 44 parts bottom: with 32 at the
    // top and 132 at the bottom the result is 32 + 100 * 0.44 = 76.
    auto expected = [](int theme) {
      const art_test::Rgb top = rgbOf(art::palette::kThemes[theme].top);
      const art_test::Rgb bottom = rgbOf(art::palette::kThemes[theme].bottom);
      const double k = 0.44;
      return art_test::Rgb{top.r + (bottom.r - top.r) * k, top.g + (bottom.g - top.g) * k,
                           top.b + (bottom.b - top.b) * k};
    };
    EXPECT_LT(distance(band, expected(t)), 20) << "theme " << t;
    // A tolerance of 20 alone could accept a theme painted in a similar theme's colours, so its
    // own gradient must also be strictly the nearest. Two themes with the same expected band would
    // fail this.
    for (int other = 0; other < art::kPlanetThemes; ++other) {
      if (other == t) continue;
      EXPECT_LT(distance(band, expected(t)), distance(band, expected(other))) << "theme " << t;
    }
    // Darker at the top than at the bottom, as every theme's gradient runs.
    const art_test::Rgb top = art_test::meanColour(p, 300, 0, 420, 8);
    // This sample lies around mid-screen, rows 620 to 659 of 1280, in the sky band described
    // above. The check therefore says that the gradient brightens from the top edge down to there.
    const art_test::Rgb bottom = art_test::meanColour(p, 0, 620, 720, 660);
    EXPECT_LT(top.r + top.g + top.b, bottom.r + bottom.g + bottom.b) << "theme " << t;
  }
}

TEST(ArtPlanets, ThemesDressPlatformsAndDiscsDifferently) {
  EXPECT_NE(art::platform(1, 2.0f).rgba, art::platform(2, 2.0f).rgba);
  // Platform 11 takes the dress of platform 1, the same wrapping by ten that the planet names
  // follow.
  EXPECT_EQ(art::platform(11, 2.0f).rgba, art::platform(1, 2.0f).rgba);
  // A reached planet is a solid, lit disc; one not reached yet only a dim, see-through outline.
  const engine::Pixmap reached = art::planetDisc(5, 1.0f, true);
  const engine::Pixmap dim = art::planetDisc(5, 1.0f, false);
  // One unit is 128 pixels, so (64, 64) is the middle of the disc.
  EXPECT_EQ(reached.at(64, 64)[3], 255);
  EXPECT_LT(dim.at(64, 64)[3], 180);
  // The mean is weighted by opacity, so being see-through does not lower it by itself: the dim
  // disc's own colour has to be darker, by more than 60 in green.
  EXPECT_GT(art_test::meanColour(reached, 44, 44, 84, 84).g, art_test::meanColour(dim, 44, 44, 84, 84).g + 60);
}

TEST(ArtInterface, PanelIsTheDarkBlueAllButOpaque) {
  const engine::Pixmap p = art::panel(4.0f, 3.0f);
  // Centre column, three quarters of the way down: (256, 288) on this 512 by 384 panel, well
  // inside the border.
  const std::uint8_t* px = p.at(p.width / 2, p.height * 3 / 4);
  // Accepts 243 to 251, so a fully opaque panel at 255 fails just as a more transparent one does.
  EXPECT_NEAR(px[3], 247, 4) << "no word behind a panel can be read through it";
  EXPECT_LT(distance({double(px[0]), double(px[1]), double(px[2])}, rgbOf(art::palette::kPanel)), 8);
}

TEST(ArtInterface, LitStarsAreGoldAndUnlitAreGrey) {
  const engine::Pixmap lit = art::star(1.0f, true);
  // A 12 by 12 patch next to the centre of the 128 pixel star, where the fill shows and not the
  // outline. The tone checks that follow cover the whole star.
  EXPECT_LT(distance(art_test::meanColour(lit, 58, 62, 70, 74), rgbOf(art::palette::kGold)), 40);
  EXPECT_GT(art_test::toneOf(lit).saturation, 0.6);
  EXPECT_LT(art_test::toneOf(art::star(1.0f, false)).saturation, 0.3);
}

TEST(ArtInterface, DirectionArrowsPointTheirWayAndShowWhenSelected) {
  // The halves are 64 columns each, so a symmetric image would give equal sums. The arrowhead
  // covers more pixels than the tail, and its side must outweigh the other by more than a tenth.
  const auto [cwLeft, cwRight] = art_test::alphaHalves(art::directionArrow(true, true, 1.0f));
  EXPECT_GT(cwRight, cwLeft * 1.1) << "clockwise carries its head on the right";
  const auto [acwLeft, acwRight] = art_test::alphaHalves(art::directionArrow(false, true, 1.0f));
  EXPECT_GT(acwLeft, acwRight * 1.1) << "anticlockwise carries its head on the left";
  for (bool clockwise : {true, false}) {
    EXPECT_GT(art_test::toneOf(art::directionArrow(clockwise, true, 1.0f)).value,
              art_test::toneOf(art::directionArrow(clockwise, false, 1.0f)).value + 0.2);
  }
}

TEST(ArtInterface, IconsAreWhiteAndDistinct) {
  const art::Icon all[] = {art::Icon::Pause,    art::Icon::Play,  art::Icon::Home,   art::Icon::SoundOn,
                           art::Icon::SoundOff, art::Icon::Back,  art::Icon::Trophy, art::Icon::Lock,
                           art::Icon::Video,    art::Icon::Close, art::Icon::Heart};
  std::vector<std::vector<bool>> masks;
  for (art::Icon i : all) {
    const engine::Pixmap p = art::icon(i, 1.0f);
    for (std::size_t k = 0; k < p.rgba.size(); k += 4) {
      // Partly transparent pixels are left out and may have another colour. For the opaque ones
      // the darkest channel must exceed 230, which rules out a tint as well as grey.
      if (p.rgba[k + 3] == 255) {
        ASSERT_GT(std::min({p.rgba[k], p.rgba[k + 1], p.rgba[k + 2]}), 230);
      }
    }
    masks.push_back(art_test::maskOf(p));
  }
  for (std::size_t a = 0; a < masks.size(); ++a) {
    for (std::size_t b = a + 1; b < masks.size(); ++b) {
      // Two empty masks count as a full overlap of 1, so a pair of blank icons fails here too.
      EXPECT_LT(art_test::iou(masks[a], masks[b]), 0.8) << "icons " << a << " and " << b;
    }
  }
}

TEST(ArtInterface, VariantsShowTheirState) {
  EXPECT_NE(art::alien(1.0f, false).rgba, art::alien(1.0f, true).rgba);
  EXPECT_NE(art::levelButton(1.0f, false).rgba, art::levelButton(1.0f, true).rgba);
  // Four pairs are compared, each of the first two styles with each of the last two. Primary
  // against Secondary and Danger against Gold are not checked.
  for (art::ButtonStyle a : {art::ButtonStyle::Primary, art::ButtonStyle::Secondary}) {
    for (art::ButtonStyle b : {art::ButtonStyle::Danger, art::ButtonStyle::Gold}) {
      EXPECT_GT(distance(art_test::meanColour(art::button(2, 0.8f, a)), art_test::meanColour(art::button(2, 0.8f, b))),
                30);
    }
  }
}

TEST(ArtInterface, PointerTipIsAtTheBottomCentre) {
  const engine::Pixmap p = art::pointer(1.0f);
  // The image is 128 pixels wide, so 64 is its middle column and row 115 is close to the bottom.
  // The points at 20 and 108 are both 44 pixels from the middle and must be nearly clear, which
  // leaves a narrow tip.
  EXPECT_GT(p.at(64, 115)[3], 128);
  EXPECT_LT(p.at(20, 115)[3], 30);
  EXPECT_LT(p.at(108, 115)[3], 30);
}

}  // namespace
