// One planet: lit body, surface marks of its theme, terminator shade, atmosphere and ring.
#include "art/planet_disc.h"

#include <cmath>
#include <numbers>

#include "art/kit.h"
#include "art/palette.h"

namespace art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A band around the line y = y0 + amp * sin(x * k + phase), for stripes on a planet.
Shape wave(float y0, float amp, float k, float phase, float half, const Box& box) {
  // Negative inside the band and positive outside. It measures straight up and down, not to the
  // nearest point, which is close enough for the gentle slopes used here. The values are captured
  // by copy because the shape outlives this call.
  return {[=](Vec2 p) { return std::abs(p.y - (y0 + amp * std::sin(p.x * k + phase))) - half; }, box};
}

void drawMarks(Canvas& canvas, const Shape& body, Vec2 c, float r, int theme) {
  // The index is used unchecked, so callers must wrap it first, as drawPlanet() does.
  const palette::Theme& t = palette::kThemes[theme];
  const Color base = hex(t.disc);
  const Color accent = hex(t.accent);
  // Seeding from the theme gives a planet the same marks each time it is drawn. The sequence is
  // shared by all its marks, so adding or reordering a range() call changes those that follow.
  kit::Rng rng(0xD15C + static_cast<std::uint32_t>(theme) * 7121u);
  switch (t.feature) {
    case palette::Feature::Craters:
      for (int i = 0; i < 7; ++i) {
        const float a = rng.range(0, 2 * kPi);
        // The square root spreads craters evenly over the area; without it they would crowd the
        // centre. The limits put centres between about 0.14 and 0.89 of the radius.
        const float d = std::sqrt(rng.range(0.02f, 0.8f)) * r;
        const Vec2 p = c + Vec2{std::cos(a) * d, std::sin(a) * d};
        const float cr = rng.range(0.08f, 0.2f) * r;
        canvas.fill(intersect(body, circle(p, cr)), withAlpha(lighten(accent, -0.15f), 0.55f));
        // Removing a copy shifted to the upper left leaves a bright crescent at the lower right,
        // the crater wall that faces the light.
        canvas.fill(intersect(body, subtract(circle(p, cr), circle(p - Vec2{cr, cr} * 0.22f, cr))),
                    withAlpha(lighten(base, 0.35f), 0.5f));
      }
      break;
    case palette::Feature::Bands:
    case palette::Feature::Ring:
      for (int i = 0; i < 6; ++i) {
        // Six stripes from -0.8 r to 0.8 r in steps of 0.32 r, each nudged a little so they look
        // less regular.
        const float y = c.y - 0.8f * r + i * 0.32f * r + rng.range(-0.05f, 0.05f) * r;
        const float half = rng.range(0.04f, 0.1f) * r;
        const bool dark = i % 2 == 0;
        const float alpha = t.feature == palette::Feature::Ring ? 0.3f : 0.5f;
        // Dividing by r ties the wave to the planet's size: it turns 6 radians across the disc,
        // just under one full period.
        canvas.fill(intersect(body, wave(y, 0.05f * r, 3.0f / r, rng.range(0, 6), half, body.bounds)),
                    withAlpha(dark ? accent : lighten(base, 0.25f), alpha));
      }
      break;
    case palette::Feature::Spots:
      for (int i = 0; i < 4; ++i) {
        const float a = rng.range(0, 2 * kPi);
        const float d = std::sqrt(rng.range(0.05f, 0.6f)) * r;
        const Vec2 p = c + Vec2{std::cos(a) * d, std::sin(a) * d};
        const float s = rng.range(0.12f, 0.24f) * r;
        // The circles are merged before the single fill; filled one by one, the translucent colour
        // would darken where they overlap.
        Shape blob = circle(p, s);
        for (int k = 0; k < 3; ++k) {
          const Vec2 q = p + Vec2{rng.range(-1, 1), rng.range(-0.6f, 0.6f)} * s;
          blob = unite(std::move(blob), circle(q, s * rng.range(0.5f, 0.9f)));
        }
        canvas.fill(intersect(body, blob), withAlpha(accent, 0.6f));
      }
      break;
    case palette::Feature::Corona:
      for (int i = 0; i < 12; ++i) {
        const float a = rng.range(0, 2 * kPi);
        const float d = std::sqrt(rng.range(0, 0.85f)) * r;
        const Vec2 p = c + Vec2{std::cos(a) * d, std::sin(a) * d};
        const float s = rng.range(0.05f, 0.13f) * r;
        // Every third spot takes the accent, four of the twelve, and the rest are lighter than the
        // body.
        canvas.fill(intersect(body, circle(p, s)), withAlpha(i % 3 == 0 ? accent : lighten(base, 0.4f), 0.45f));
      }
      break;
  }
}

}  // namespace

void drawPlanet(Canvas& canvas, Vec2 c, float r, int theme) {
  // Any integer works: with ten themes, 10 becomes 0 and -1 becomes 9.
  theme = kit::wrap(theme, static_cast<int>(palette::kThemes.size()));
  const palette::Theme& t = palette::kThemes[theme];
  const Color base = hex(t.disc);
  const Color accent = hex(t.accent);
  const Shape body = circle(c, r);
  const bool ringed = t.feature == palette::Feature::Ring;
  const float tilt = -0.32f;
  const Shape ring = rotated(unite(edgeBand(ellipse(c, 1.55f * r, 0.36f * r), 0.075f * r),
                                   edgeBand(ellipse(c, 1.78f * r, 0.44f * r), 0.04f * r)),
                             c, tilt);
  const Color ringColor = withAlpha(lighten(accent, 0.35f), 0.85f);

  if (t.feature == palette::Feature::Corona) {
    // The corona fades out within 0.55 of the radius: inside a disc picture, whose half side is
    // 1.56 radii.
    canvas.glow(body, 0.55f * r, withAlpha(hex(0xFFD77A), 0.35f));
    canvas.glow(body, 0.3f * r, withAlpha(hex(0xFFE9A8), 0.45f));
  } else {
    canvas.glow(body, 0.16f * r, withAlpha(lighten(base, 0.3f), 0.35f));
  }
  // The whole ring goes down first so that the body hides its far half; the near half is painted
  // again at the end.
  if (ringed) canvas.fill(ring, ringColor);

  Paint light = Paint::radial(c + Vec2{-0.35f * r, -0.4f * r}, 1.7f * r, lighten(base, 0.3f), lighten(base, -0.3f));
  light.stop(0.45f, base);
  canvas.fill(body, light);
  // Marks come after the lit body but before the night shade, so the shade darkens them as well.
  drawMarks(canvas, body, c, r, theme);

  // Night side towards the lower right, and a thin lit rim at the upper left.
  Paint night = Paint::radial(c + Vec2{-0.45f * r, -0.5f * r}, 2.2f * r, {0, 0, 0, 0},
                              {0, 0, 0, t.feature == palette::Feature::Corona ? 0.15f : 0.6f});
  // The shade stays clear up to 1.1 r from its centre. The far edge of the body is about 1.67 r
  // away, short of the last stop at 2.2 r, so the full opacity is not reached.
  night.stop(0.5f, {0, 0, 0, 0});
  canvas.fill(body, night);
  canvas.fill(subtract(body, translated(body, Vec2{0.035f, 0.035f} * r)), Color{1, 1, 1, 0.3f});

  if (ringed) {
    // A direction at right angles to the ring's long axis, pointing up. The half-plane keeps the
    // side away from it, so the lower half of the ring passes in front of the planet.
    const Vec2 front{std::sin(tilt), -std::cos(tilt)};
    canvas.fill(intersect(ring, halfPlane(c, front)), ringColor);
  }
}

}  // namespace art
