// Interface art: buttons, panels, stars, level badges, the progress bar and plain fills.
#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/kit.h"
#include "art/palette.h"

namespace art {
namespace {

// A style without a case falls out of the switch and gets the primary colour.
Color faceOf(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary:
      return hex(palette::kPrimary);
    case ButtonStyle::Secondary:
      return hex(palette::kSecondary);
    case ButtonStyle::Danger:
      return hex(palette::kDanger);
    case ButtonStyle::Gold:
      return hex(palette::kButtonGold);
  }
  return hex(palette::kPrimary);
}

// A raised button face: drop shadow, darker base lip, lit face, lighter top edge, soft gloss.
void drawButtonFace(Canvas& canvas, const Shape& face, Color colour, float height) {
  // How far the darker base shows below the face: 5 pixels at a height of 100, and never under 2,
  // so small buttons still look raised.
  const float lip = std::max(0.05f * height, 2.0f);
  const float edge = std::clamp(0.02f * height, 1.0f, 2.0f);
  const Box& b = face.bounds;
  // The painting order builds the depth. The shadow drops 1.6 lips, further than the base at one
  // lip, and the face then covers all of the base but its lower strip.
  canvas.shadow(face, {0, lip * 1.6f}, lip * 1.4f, {0, 0, 0, 0.4f});
  canvas.fill(translated(face, {0, lip}), lighten(colour, -0.4f));
  // The gradient spans the bounds of the face, not the canvas, so its full range shows whatever
  // the margin is.
  Paint body = Paint::linear({0, b.y0}, lighten(colour, 0.18f), {0, b.y1}, lighten(colour, -0.12f));
  canvas.fill(face, body);
  // Shrinking by one lip and lifting by 0.8 leaves the gloss 0.2 lip from the top edge but 1.8
  // from the bottom. It fades out at half the face's height.
  canvas.fill(intersect(face, translated(grown(face, -lip), {0, -lip * 0.8f})),
              Paint::linear({0, b.y0}, {1, 1, 1, 0.16f}, {0, (b.y0 + b.y1) * 0.5f}, {1, 1, 1, 0}));
  // Taking away the face moved down by edge leaves just a thin line along the top; straight sides
  // cancel out.
  canvas.fill(subtract(face, translated(face, {0, edge})), Color{1, 1, 1, 0.6f});
}

}  // namespace

engine::Pixmap button(float widthUnits, float heightUnits, ButtonStyle style) {
  const int wpx = kit::pixels(widthUnits);
  const int hpx = kit::pixels(heightUnits);
  // Shapes are laid out from the rounded pixel sizes, so margins hold for the picture really made.
  const float w = static_cast<float>(wpx);
  const float h = static_cast<float>(hpx);
  return paintInBands(wpx, hpx, false, [&](Canvas& canvas) {
    // Room for the lip and shadow, which fall downwards, so the face sits a little high. At h =
    // 100 the margin is 8 and the face runs from 7.6 to 88.4, leaving 11.6 pixels below it and 7.6
    // above.
    const float margin = std::max(0.08f * h, 3.0f);
    const Vec2 half{w * 0.5f - margin, h * 0.5f - margin * 1.2f};
    // The corner radius is 0.32 of the face height, capped at half the width so that a narrow
    // button cannot ask for corners wider than itself.
    const Shape face = roundedRect({w * 0.5f, h * 0.5f - margin * 0.25f}, half, std::min(0.32f * (half.y * 2), half.x));
    drawButtonFace(canvas, face, faceOf(style), h);
  });
}

engine::Pixmap roundButton(float diameterUnits, ButtonStyle style) {
  const int n = kit::pixels(diameterUnits);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const float margin = std::max(0.08f * s, 3.0f);
    // The same idea as in button(): at s = 100 the disc has radius 41.2 around y = 47.6, leaving
    // 6.4 pixels above and 11.2 below. iconOnButton() raises its mark to match this shift, so
    // change them together.
    const Shape face = circle({s * 0.5f, s * 0.5f - margin * 0.3f}, s * 0.5f - margin * 1.1f);
    drawButtonFace(canvas, face, faceOf(style), s);
  });
}

engine::Pixmap panel(float widthUnits, float heightUnits) {
  const int wpx = kit::pixels(widthUnits);
  const int hpx = kit::pixels(heightUnits);
  const float w = static_cast<float>(wpx);
  const float h = static_cast<float>(hpx);
  return paintInBands(wpx, hpx, false, [&](Canvas& canvas) {
    // The radius is fixed in world units so that large panels share the same corners; small ones
    // fall back to a quarter of their shorter side.
    const float radius = std::min(0.22f * engine::kPixelsPerUnit, std::min(w, h) * 0.25f);
    const Shape box = roundedRect({w * 0.5f, h * 0.5f}, {w * 0.5f - 1, h * 0.5f - 1}, radius);
    // Nearly opaque: no word of what lies behind a panel can be read through it.
    canvas.fill(box, hex(palette::kPanel, 0.97f));
    // A faint sheen towards the top, then the thin light border.
    canvas.fill(
        box, Paint::linear({0, 0}, {0.55f, 0.65f, 1.0f, 0.08f}, {0, std::min(h, 160.0f)}, {0.55f, 0.65f, 1.0f, 0.0f}));
    // The outline is pulled in by 1.5 pixels, so the 2 pixel line covers 0.5 to 2.5 pixels inside
    // the box and is not clipped by the picture's edge.
    canvas.stroke(grown(box, -1.5f), 2.0f, Color{0.75f, 0.82f, 1.0f, 0.35f});
  });
}

engine::Pixmap star(float units, bool lit) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    // A star with one point up reaches 0.47 s above its centre but only about 0.38 s below, so the
    // centre is lowered to balance it.
    const Vec2 c{s * 0.5f, s * 0.53f};
    const Shape shape = starShape(c, 0.47f * s, 0.215f * s, 5, 0.05f * s);
    if (lit) {
      kit::GlossLook look;
      look.darken = 0.3f;
      look.rim = 0.055f;
      // The glow is painted before the body so that only its halo outside the star remains plain
      // to see.
      canvas.glow(shape, 0.06f * s, withAlpha(hex(palette::kGold), 0.25f));
      kit::drawGlossy(canvas, shape, hex(palette::kGold), s, c + Vec2{-0.1f * s, -0.14f * s}, look);
    } else {
      const float line = std::max(0.05f * s, 1.5f);
      canvas.fill(shape, Color{0.05f, 0.07f, 0.14f, 0.45f});
      // Pulling the outline in by half its width puts its outer edge on the star's own edge, so
      // lit and unlit stars keep the same size.
      canvas.stroke(grown(shape, -line * 0.5f), line, hex(palette::kUnlit, 0.9f));
    }
  });
}

engine::Pixmap parMedal(float units) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    // Two ribbon tails behind, then the gold disc with a lighter star in its middle.
    const Vec2 c{s * 0.5f, s * 0.42f};
    const float r = 0.3f * s;
    // The upper ends lie within 0.1 s of the disc's centre and are hidden by its 0.3 s radius. The
    // tails reach down to 0.97 s, with a notch between their two lower points.
    const Shape left = polygon({{c.x - 0.05f * s, c.y},
                                {c.x - 0.23f * s, c.y + 0.52f * s},
                                {c.x - 0.14f * s, c.y + 0.46f * s},
                                {c.x - 0.08f * s, c.y + 0.55f * s},
                                {c.x + 0.08f * s, c.y + 0.08f * s}},
                               0.01f * s);
    // The mirror image of the left tail, listed in reverse so that both outlines turn the same
    // way. Being filled second, it lies on top where they cross.
    const Shape right = polygon({{c.x + 0.05f * s, c.y},
                                 {c.x - 0.08f * s, c.y + 0.08f * s},
                                 {c.x + 0.08f * s, c.y + 0.55f * s},
                                 {c.x + 0.14f * s, c.y + 0.46f * s},
                                 {c.x + 0.23f * s, c.y + 0.52f * s}},
                                0.01f * s);
    canvas.fill(left, hex(palette::kPrimary));
    canvas.fill(right, lighten(hex(palette::kPrimary), -0.2f));
    const Shape disc = circle(c, r);
    kit::GlossLook look;
    look.darken = 0.3f;
    look.rim = 0.07f;
    canvas.glow(disc, 0.05f * s, withAlpha(hex(palette::kGold), 0.3f));
    kit::drawGlossy(canvas, disc, hex(palette::kGold), s, c + Vec2{-0.08f * s, -0.1f * s}, look);
    // Ring and star scale with the disc: at s = 100 the disc radius is 30, the ring runs at 23.4
    // and the star ends at 16.5.
    canvas.stroke(circle(c, r * 0.78f), std::max(0.025f * s, 1.0f), hex(palette::kGoldRim, 0.8f));
    canvas.fill(starShape(c, r * 0.55f, r * 0.24f, 5, 0.01f * s), Color{1, 0.97f, 0.85f, 0.95f});
  });
}

engine::Pixmap levelButton(float units, bool locked) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const Vec2 c{s * 0.5f, s * 0.48f};
    // Both states use the same badge shape and draw no level number.
    const Shape badge = hexagon(c, 0.45f * s, true, 0.1f * s);
    kit::GlossLook look;
    look.highlight = 0.45f;
    if (locked) {
      look.gloss = 0.08f;
      kit::drawGlossy(canvas, badge, hex(0x4A5570), s, c + Vec2{-0.15f * s, -0.2f * s}, look);
      // A dark copy, 2 pixels lower at s = 100, goes first and gives the padlock a small shadow.
      canvas.fill(translated(kit::padlock(c, s), {0, 0.02f * s}), Color{0, 0, 0, 0.25f});
      canvas.fill(kit::padlock(c, s), hex(0xC9D2E6));
    } else {
      kit::drawGlossy(canvas, badge, hex(palette::kSecondary), s, c + Vec2{-0.15f * s, -0.2f * s}, look);
    }
  });
}

engine::Pixmap barTrack(float widthUnits, float heightUnits) {
  const int wpx = kit::pixels(widthUnits);
  const int hpx = kit::pixels(heightUnits);
  const float w = static_cast<float>(wpx);
  const float h = static_cast<float>(hpx);
  return paintInBands(wpx, hpx, false, [&](Canvas& canvas) {
    // A radius equal to the half height makes the ends full half circles; the one pixel inset
    // keeps the edge inside the picture.
    const Shape bar = roundedRect({w * 0.5f, h * 0.5f}, {w * 0.5f - 1, h * 0.5f - 1}, h * 0.5f - 1);
    canvas.fill(bar, Color{0.02f, 0.03f, 0.09f, 0.7f});
    // The bar minus a lowered copy of itself shades only the top inside edge, which makes the
    // track look sunk.
    canvas.fill(subtract(bar, translated(bar, {0, std::max(0.12f * h, 1.5f)})), Color{0, 0, 0, 0.4f});
    canvas.stroke(grown(bar, -0.75f), 1.5f, Color{0.75f, 0.82f, 1.0f, 0.3f});
  });
}

engine::Pixmap barFill(float widthUnits, float heightUnits) {
  const int wpx = kit::pixels(widthUnits);
  const int hpx = kit::pixels(heightUnits);
  const float w = static_cast<float>(wpx);
  const float h = static_cast<float>(hpx);
  return paintInBands(wpx, hpx, false, [&](Canvas& canvas) {
    // The fill is drawn smaller than its picture, so laid over a track of the same size it leaves
    // a rim: 4.8 pixels at a height of 40.
    const float inset = std::max(0.12f * h, 2.0f);
    const Shape bar = roundedRect({w * 0.5f, h * 0.5f}, {w * 0.5f - inset, h * 0.5f - inset}, h * 0.5f - inset);
    Paint body = Paint::linear({0, inset}, hex(0x9CF58A), {0, h - inset}, hex(0x2FB36E));
    body.stop(0.45f, hex(0x5ED67A));
    canvas.fill(bar, body);
    // Half the height of the visible bar. At h = 40 it is 15.2, and the gloss runs from about y =
    // 7.4 to 15.9, above the middle at 20. The intersection keeps it inside the bar.
    const float top = h * 0.5f - inset;
    canvas.fill(intersect(bar, roundedRect({w * 0.5f, inset + top * 0.45f},
                                           {w * 0.5f - inset - top * 0.5f, top * 0.28f}, top * 0.28f)),
                Color{1, 1, 1, 0.45f});
  });
}

engine::Pixmap solid(int width, int height, unsigned rgba) {
  // Zero or negative sizes are raised to one pixel.
  engine::Pixmap out(std::max(width, 1), std::max(height, 1));
  // Red is in the highest byte and alpha in the lowest, so 0xFF000080 gives 255, 0, 0, 128.
  const std::uint8_t px[4] = {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                              static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
  for (std::size_t i = 0; i < out.rgba.size(); i += 4) std::copy(px, px + 4, &out.rgba[i]);
  return out;
}

engine::Pixmap noteBubble(float widthUnits, float heightUnits) {
  const int w = static_cast<int>(widthUnits * engine::kPixelsPerUnit);
  const int h = static_cast<int>(heightUnits * engine::kPixelsPerUnit);
  return paintInBands(w, h, false, [&](Canvas& canvas) {
    // These insets are fixed pixels and do not scale. The box starts 7 pixels from the top and
    // ends 13 from the bottom, leaving room for the lowered shadow. The picture must be over 16
    // pixels wide and 20 high for the half sizes to stay positive.
    const Shape box = roundedRect({w * 0.5f, h * 0.5f - 3}, {w * 0.5f - 8, h * 0.5f - 10}, 26);
    canvas.shadow(box, {0, 5}, 6, Color{0, 0, 0, 0.45f});
    canvas.fill(box, Paint::linear({0, 0}, hex(0xFFFFFF), {0, static_cast<float>(h)}, hex(0xE4EAF6)));
    canvas.stroke(box, 2, hex(0xB8C4DC));
  });
}

}  // namespace art
