// Shared art helpers: sizes, the seeded generator and the glossy look of pieces and badges.
#include "art/kit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/pixmap.h"

namespace art::kit {

// Gives the art files their common measures and finishes: lengths in pixels, wrapped indices,
// repeatable random numbers, the glossy layers, a soft glow and a padlock. A length that is zero,
// negative or not a number becomes one pixel, and anything above 64 units counts as 64, which
// bounds the image's size. Only Rng keeps state, so its results depend on the seed and the order
// of calls.
int pixels(float units) {
  if (!(units > 0)) return 1;
  return std::max(1, static_cast<int>(std::lround(std::min(units, 64.0f) * engine::kPixelsPerUnit)));
}

int wrap(int index, int count) {
  // The remainder takes the sign of index: with a count of 5, -1 gives -1 and becomes 4. count
  // must be above zero.
  const int m = index % count;
  return m < 0 ? m + count : m;
}

std::uint32_t Rng::next() {
  // Zero would stay zero through these steps, which is why the constructor replaces a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

float Rng::range(float lo, float hi) {
  // A float holds 24 bits exactly, so the low 8 are dropped and the fraction stays below one.
  return lo + (hi - lo) * static_cast<float>(next() >> 8) / static_cast<float>(1u << 24);
}

void drawGlossy(Canvas& canvas, const Shape& shape, Color base, float size, Vec2 spot, const GlossLook& look) {
  const Box& b = shape.bounds;
  const float h = b.y1 - b.y0;
  const float w = b.x1 - b.x0;
  const float rim = std::max(look.rim * size, 1.2f);

  canvas.shadow(shape, {0, 0.045f * size}, 0.05f * size, {0, 0, 0, look.shadow});
  canvas.fill(shape, lighten(base, -look.darken));

  // The band this smaller body leaves uncovered is the rim.
  const Shape body = grown(shape, -rim);
  Paint bodyPaint = Paint::linear({0, b.y0}, lighten(base, 0.24f), {0, b.y1}, lighten(base, -0.2f));
  bodyPaint.stop(0.5f, base);
  canvas.fill(body, bodyPaint);

  // Gloss: the upper part of the body catches a little more light.
  const Vec2 top{(b.x0 + b.x1) * 0.5f, b.y0 + 0.18f * h};
  // The oval ends 0.6 h below the top, just where the gradient reaches zero, so no lower edge
  // shows.
  canvas.fill(intersect(body, ellipse(top, 0.62f * w, 0.42f * h)),
              Paint::linear({0, b.y0}, {1, 1, 1, look.gloss}, {0, b.y0 + 0.6f * h}, {1, 1, 1, 0}));

  // Highlight: a small soft oval at the top left and a dot beside it.
  const Shape inside = grown(shape, -rim * 1.6f);
  const float k = look.spotScale * size;
  canvas.fill(intersect(inside, ellipse(spot, 0.11f * k, 0.07f * k)),
              Paint::radial(spot, 0.12f * k, {1, 1, 1, look.highlight}, {1, 1, 1, 0.15f}));
  canvas.fill(intersect(inside, circle(spot + Vec2{0.15f * k, -0.015f * k}, 0.03f * k)),
              Color{1, 1, 1, look.highlight * 0.8f});
}

Paint softRadial(Vec2 centre, float r, Color colour) {
  Paint p = Paint::radial(centre, r, colour, withAlpha(colour, 0));
  for (int i = 1; i < 8; ++i) {
    const float t = i / 8.0f;
    // Halfway out, k is 0.75 * 0.75 = 0.5625.
    const float k = (1 - t * t) * (1 - t * t);
    p.stop(t, withAlpha(colour, colour.a * k));
  }
  return p;
}

Shape padlock(Vec2 c, float s) {
  const Shape body = roundedRect(c + Vec2{0, 0.09f * s}, {0.2f * s, 0.16f * s}, 0.04f * s);
  // The cut keeps the band above c.y - 0.02 s. The body starts at -0.07 s, so the legs run into
  // it.
  const Shape shackle =
      subtract(edgeBand(roundedRect(c + Vec2{0, -0.09f * s}, {0.13f * s, 0.15f * s}, 0.13f * s), 0.035f * s),
               halfPlane(c + Vec2{0, -0.02f * s}, {0, -1}));
  return subtract(unite(body, shackle), unite(circle(c + Vec2{0, 0.07f * s}, 0.04f * s),
                                              capsule(c + Vec2{0, 0.07f * s}, c + Vec2{0, 0.15f * s}, 0.018f * s)));
}

}  // namespace art::kit
