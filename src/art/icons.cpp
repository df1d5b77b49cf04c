// White interface icons (pause, play, home, sound, back, trophy, lock, video, close, heart, hint).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "art/art.h"
#include "art/kit.h"

namespace art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The points run clockwise from the upper left of the small box at the back, then flare out to the
// cone's mouth. With s = 100 and c at (50, 50) they span x from 14 to 47, which leaves the right
// half of the square for the waves or the cross.
Shape speaker(Vec2 c, float s) {
  const float x = c.x - 0.2f * s;
  return polygon({{x - 0.16f * s, c.y - 0.1f * s},
                  {x, c.y - 0.1f * s},
                  {x + 0.17f * s, c.y - 0.26f * s},
                  {x + 0.17f * s, c.y + 0.26f * s},
                  {x, c.y + 0.1f * s},
                  {x - 0.16f * s, c.y + 0.1f * s}},
                 0.025f * s);
}

// Here half is the reach of the stroke ends from c along each axis, not the stroke length, so half
// = 10 gives strokes about 28 long before their round ends.
Shape xMark(Vec2 c, float half, float thick) {
  return unite(capsule(c + Vec2{-half, -half}, c + Vec2{half, half}, thick),
               capsule(c + Vec2{-half, half}, c + Vec2{half, -half}, thick));
}

// The glyph of an icon, drawn within an s-pixel square.
Shape glyph(Icon which, float s) {
  const Vec2 c{s * 0.5f, s * 0.5f};
  const float line = 0.055f * s;  // half thickness of line glyphs
  switch (which) {
    case Icon::Pause:
      // Each bar is given by its centre and half size, so the gap between them is 2 * (0.13 -
      // 0.075) * s, or 11 pixels at s = 100.
      return unite(roundedRect(c + Vec2{-0.13f * s, 0}, {0.075f * s, 0.25f * s}, 0.04f * s),
                   roundedRect(c + Vec2{0.13f * s, 0}, {0.075f * s, 0.25f * s}, 0.04f * s));
    case Icon::Play:
      return regularPolygon(c + Vec2{0.05f * s, 0}, 0.3f * s, 3, kPi / 2, 0.05f * s);
    case Icon::Home: {
      const Shape roof = polygon(
          {{c.x, c.y - 0.32f * s}, {c.x + 0.34f * s, c.y - 0.02f * s}, {c.x - 0.34f * s, c.y - 0.02f * s}}, 0.04f * s);
      // The walls start 0.08 s above the centre while the roof ends 0.02 s above it. This overlap
      // joins the two without a seam.
      const Shape house = roundedRect(c + Vec2{0, 0.11f * s}, {0.22f * s, 0.19f * s}, 0.04f * s);
      // The door ends at 0.32 s below the centre, just past the walls' lower edge at 0.30 s, so
      // the cut opens through the floor instead of leaving a strip under it.
      const Shape door = roundedRect(c + Vec2{0, 0.2f * s}, {0.065f * s, 0.12f * s}, 0.03f * s);
      return subtract(unite(roof, house), door);
    }
    case Icon::SoundOn: {
      // Both waves share this centre, near the cone's mouth at c.x - 0.03 s. Their angles are
      // symmetric about zero, which points right, so they open away from the speaker.
      const Vec2 o = c + Vec2{-0.05f * s, 0};
      Shape waves = unite(arc(o, 0.17f * s, -kPi * 0.28f, kPi * 0.28f, 0.04f * s),
                          arc(o, 0.3f * s, -kPi * 0.3f, kPi * 0.3f, 0.04f * s));
      return unite(speaker(c, s), waves);
    }
    case Icon::SoundOff:
      // The cross is centred 0.2 s to the right and reaches 0.1 s each way, which keeps it clear
      // of the cone's mouth.
      return unite(speaker(c, s), xMark(c + Vec2{0.2f * s, 0}, 0.1f * s, 0.045f * s));
    case Icon::Back: {
      // All three strokes start at this one point, so their round ends merge into a single arrow
      // tip.
      const Vec2 tip = c + Vec2{-0.25f * s, 0};
      return unite(capsule(tip, c + Vec2{0.26f * s, 0}, line),
                   unite(capsule(tip, tip + Vec2{0.18f * s, -0.18f * s}, line),
                         capsule(tip, tip + Vec2{0.18f * s, 0.18f * s}, line)));
    }
    case Icon::Trophy: {
      // This is the centre of the rim. The bowl is the half of the ellipse below it and ends at
      // c.y + 0.04 s, where the stem, starting at c.y + 0.03 s, overlaps it. Moving one of them
      // alone can open a gap.
      const Vec2 top = c + Vec2{0, -0.26f * s};
      const Shape bowl = intersect(ellipse(top, 0.25f * s, 0.3f * s), halfPlane(top, {0, -1}));
      const Shape rimBar = roundedRect(top, {0.25f * s, 0.035f * s}, 0.02f * s);
      // The right handle mirrors the left: an angle a becomes pi - a, so 0.45 pi turns into 0.55
      // pi and 1.5 pi into -0.5 pi. Change both ranges together.
      const Shape handles =
          unite(arc(top + Vec2{-0.25f * s, 0.09f * s}, 0.09f * s, kPi * 0.45f, kPi * 1.5f, 0.035f * s),
                arc(top + Vec2{0.25f * s, 0.09f * s}, 0.09f * s, -kPi * 0.5f, kPi * 0.55f, 0.035f * s));
      const Shape stem = roundedRect(c + Vec2{0, 0.13f * s}, {0.04f * s, 0.1f * s}, 0.02f * s);
      const Shape base = roundedRect(c + Vec2{0, 0.27f * s}, {0.17f * s, 0.055f * s}, 0.03f * s);
      return unite(unite(unite(bowl, rimBar), handles), unite(stem, base));
    }
    case Icon::Lock:
      // The padlock is about 0.4 of its size argument wide, so the factor 1.25 makes it fill about
      // half the square.
      return kit::padlock(c + Vec2{0, 0.01f * s}, s * 1.25f);
    case Icon::Video: {
      const Shape body = roundedRect(c + Vec2{-0.07f * s, 0}, {0.22f * s, 0.17f * s}, 0.05f * s);
      // The narrow end starts at 0.12 s, inside the body, whose right edge lies at 0.15 s, so the
      // lens stays attached.
      const Shape lens = polygon({{c.x + 0.12f * s, c.y - 0.02f * s},
                                  {c.x + 0.33f * s, c.y - 0.15f * s},
                                  {c.x + 0.33f * s, c.y + 0.15f * s},
                                  {c.x + 0.12f * s, c.y + 0.02f * s}},
                                 0.03f * s);
      return unite(body, lens);
    }
    case Icon::Close:
      return xMark(c, 0.2f * s, line * 1.1f);
    case Icon::Heart:
      return heart(c + Vec2{0, 0.01f * s}, 0.62f * s);
    case Icon::Hint: {
      // A light bulb: the glass, its neck, and two bands of the screw base.
      const Vec2 bulb = c + Vec2{0, -0.08f * s};
      const Shape glass =
          unite(circle(bulb, 0.22f * s), roundedRect(bulb + Vec2{0, 0.14f * s}, {0.11f * s, 0.1f * s}, 0.03f * s));
      // The neck ends at 0.16 s below the centre, and the bands cover 0.21 s to 0.27 s and 0.29 s
      // to 0.35 s. The gaps between them separate glass from screw; at small sizes they shrink to
      // about a pixel.
      const Shape base = unite(roundedRect(c + Vec2{0, 0.24f * s}, {0.11f * s, 0.03f * s}, 0.02f * s),
                               roundedRect(c + Vec2{0, 0.32f * s}, {0.08f * s, 0.03f * s}, 0.02f * s));
      return unite(glass, base);
    }
  }
  // Reached only by a value without a case above; it gets a plain disc rather than an empty
  // picture.
  return circle(c, 0.3f * s);
}

}  // namespace

engine::Pixmap icon(Icon which, float units) {
  const int n = kit::pixels(units);
  // The glyph is scaled from the whole pixel count, not from units, so it fits the picture
  // exactly.
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const Shape g = glyph(which, s);
    // The shadow goes down first and slightly lower, giving the white glyph an edge on pale
    // backgrounds.
    canvas.shadow(g, {0, 0.03f * s}, 0.03f * s, {0, 0, 0, 0.3f});
    canvas.fill(g, Color{1, 1, 1, 1});
  });
}

engine::Pixmap iconOnButton(float diameterUnits, Icon which, ButtonStyle style) {
  engine::Pixmap base = roundButton(diameterUnits, style);
  const engine::Pixmap mark = icon(which, diameterUnits * 0.55f);
  // Centred, then raised by a fortieth of the height because roundButton draws its face above the
  // middle. For a 200 pixel button and a 110 pixel mark, ox is 45 and oy is 40.
  const int ox = (base.width - mark.width) / 2, oy = (base.height - mark.height) / 2 - base.height / 40;
  // The icon over the button, "source over" in straight alpha.
  for (int y = 0; y < mark.height; ++y)
    for (int x = 0; x < mark.width; ++x) {
      const int bx = x + ox, by = y + oy;
      // Mark pixels that would land outside the button are dropped, so at() is not asked for a
      // position beyond the base.
      if (bx < 0 || by < 0 || bx >= base.width || by >= base.height) continue;
      const std::uint8_t* s = mark.at(x, y);
      std::uint8_t* d = base.at(bx, by);
      const float a = s[3] / 255.0f, da = d[3] / 255.0f;
      // Combined coverage. With a = 0.4 over an opaque button it is 1, and white over a channel of
      // 100 gives 0.4 * 255 + 0.6 * 100 = 162.
      const float oa = a + da * (1 - a);
      for (int c = 0; c < 3; ++c) {
        // Dividing by oa returns the colour to straight alpha; where both pixels are fully
        // transparent there is nothing to divide by, so the colour becomes 0.
        const float v = oa > 0 ? (s[c] * a + d[c] * da * (1 - a)) / oa : 0;
        d[c] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
      }
      d[3] = static_cast<std::uint8_t>(std::clamp(oa * 255.0f, 0.0f, 255.0f));
    }
  return base;
}

}  // namespace art

namespace art {

engine::Pixmap appIcon(int side, bool fullBleed) {
  const float s = static_cast<float>(side);
  // Here side is already in pixels, unlike the unit sizes taken by the functions above.
  Canvas canvas(side, side);
  const Paint sky = Paint::linear({0, 0}, hex(0x0B2E3A), {0, s}, hex(0x1B6F6A));
  if (fullBleed) {
    canvas.fillAll(sky);
  } else {
    // The rounded corners stay transparent, which is why the blend below must also carry the
    // background's alpha.
    canvas.fill(roundedRect({s / 2, s / 2}, {s / 2, s / 2}, s * 0.22f), sky);
  }
  canvas.glow(circle({s / 2, s * 0.56f}, s * 0.18f), s * 0.16f, withAlpha(hex(0x7DDA8A), 0.22f));
  engine::Pixmap out = canvas.pixmap(true);
  // A cut-out launcher keeps the middle 80 % circle: the guide stays well inside it.
  const float share = fullBleed ? 0.56f : 0.74f;
  // The share is worked out in pixels and turned into units for alien(). At side = 512 it asks for
  // about 287 pixels with full bleed and 379 without.
  const engine::Pixmap guide = alien(s * share / engine::kPixelsPerUnit);
  const int left = (side - guide.width) / 2, top = (side - guide.height) / 2;
  for (int y = 0; y < guide.height; ++y) {
    for (int x = 0; x < guide.width; ++x) {
      const int ox = left + x, oy = top + y;
      if (ox < 0 || oy < 0 || ox >= side || oy >= side) continue;
      const std::uint8_t* g = guide.at(x, y);
      std::uint8_t* o = out.at(ox, oy);
      const float ga = g[3] / 255.0f, oa = o[3] / 255.0f;
      const float a = ga + oa * (1 - ga);
      // Both pixels are empty, as in a cut corner, so skipping avoids a division by zero.
      if (a <= 0) continue;
      // A weighted mean of two bytes stays between 0 and 255, so rounding is enough and no clamp
      // is needed.
      for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>(std::lround((g[c] * ga + o[c] * oa * (1 - ga)) / a));
      o[3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  }
  return out;
}

}  // namespace art
