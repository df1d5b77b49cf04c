// Board art: the eight piece kinds, the filler stones, board cells and the target-cell glow.
#include <cmath>
#include <numbers>

#include "art/art.h"
#include "art/kit.h"
#include "art/palette.h"

namespace art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The outline of a kind, filling most of an s-pixel square, with where its highlight sits.
struct KindShape {
  Shape shape;
  Vec2 spot;
  float spotScale = 1.0f;
};

KindShape kindShape(int kind, float s) {
  const Vec2 c{s * 0.5f, s * 0.48f};
  switch (kind) {
    case 0:
      return {circle(c, 0.40f * s), c + Vec2{-0.15f * s, -0.17f * s}};
    case 1: {
      const Vec2 tc = c + Vec2{0, 0.09f * s};
      return {triangle(tc, 0.50f * s, 0.07f * s), tc + Vec2{-0.07f * s, -0.06f * s}, 0.7f};
    }
    case 2:
      return {roundedRect(c, {0.345f * s, 0.345f * s}, 0.11f * s), c + Vec2{-0.17f * s, -0.19f * s}};
    case 3:
      return {diamond(c, 0.36f * s, 0.45f * s, 0.06f * s), c + Vec2{-0.1f * s, -0.13f * s}, 0.8f};
    case 4: {
      const Vec2 pc = c + Vec2{0, 0.04f * s};
      return {regularPolygon(pc, 0.45f * s, 5, 0, 0.05f * s), pc + Vec2{-0.14f * s, -0.16f * s}};
    }
    case 5: {
      const Vec2 sc = c + Vec2{0, 0.045f * s};
      return {starShape(sc, 0.49f * s, 0.235f * s, 5, 0.045f * s), sc + Vec2{-0.07f * s, -0.07f * s}, 0.7f};
    }
    case 6:
      return {heart(c + Vec2{0, 0.01f * s}, 0.86f * s), c + Vec2{-0.2f * s, -0.17f * s}};
    default:
      return {cross(c, 0.43f * s, 0.155f * s, 0.07f * s), c + Vec2{-0.03f * s, -0.3f * s}};
  }
}

}  // namespace

engine::Pixmap gem(int kind, float units) {
  kind = kit::wrap(kind, kGemKinds);
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const KindShape k = kindShape(kind, s);
    kit::GlossLook look;
    look.rim = 0.045f;
    look.spotScale = k.spotScale;
    Color base = hex(palette::kGem[kind]);
    if (kind == 7) {
      // White needs a cooler, darker rim to stand apart from the light gloss.
      look.darken = 0.5f;
      base = hex(0xEEF0F4);
    }
    kit::drawGlossy(canvas, k.shape, base, s, k.spot, look);
  });
}

engine::Pixmap filler(int variant, float units) {
  variant = kit::wrap(variant, kFillerVariants);
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const Vec2 c{s * 0.5f, s * 0.5f};
    const Color base = hex(palette::kStone[variant]);
    const Shape stone = hexagon(c, 0.43f * s, true, 0.1f * s);

    canvas.shadow(stone, {0, 0.02f * s}, 0.03f * s, {0, 0, 0, 0.15f});
    canvas.fill(stone, lighten(base, -0.18f));
    const Shape face = grown(stone, -std::max(0.03f * s, 1.0f));
    canvas.fill(face,
                Paint::linear({0, c.y - 0.43f * s}, lighten(base, 0.05f), {0, c.y + 0.43f * s}, lighten(base, -0.06f)));
    // A matte stone face: a soft lighter bevel at the top and a few speckles of its own.
    canvas.fill(subtract(face, translated(face, {0.02f * s, 0.05f * s})), withAlpha(lighten(base, 0.3f), 0.25f));
    kit::Rng rng(0x5700E + static_cast<std::uint32_t>(variant) * 7919u);
    const int speckles = 5 + variant * 2;
    for (int i = 0; i < speckles; ++i) {
      const float a = rng.range(0, 2 * kPi);
      const float r = std::sqrt(rng.range(0, 1)) * 0.3f * s;
      const Vec2 p = c + Vec2{r * std::cos(a), r * std::sin(a)};
      const float size = rng.range(0.015f, 0.04f) * s;
      const bool dark = rng.range(0, 1) < 0.6f;
      canvas.fill(intersect(face, circle(p, size)), withAlpha(lighten(base, dark ? -0.25f : 0.2f), 0.35f));
    }
    if (variant == 1) {
      // One variant carries a hairline crack across the face.
      const Vec2 a = c + Vec2{-0.22f * s, -0.12f * s};
      const Vec2 m = c + Vec2{-0.02f * s, 0.0f};
      const Vec2 e = c + Vec2{0.16f * s, 0.17f * s};
      const float w = std::max(0.009f * s, 0.5f);
      canvas.fill(unite(capsule(a, m, w), capsule(m, e, w)), withAlpha(lighten(base, -0.35f), 0.6f));
    }
  });
}

engine::Pixmap cell(bool inner, float units) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const Vec2 c{s * 0.5f, s * 0.5f};
    const Shape hex6 = hexagon(c, 0.485f * s, true, 0.1f * s);
    const float line = std::max(0.018f * s, 1.0f);

    // A socket sunk into the platform: darker face, shaded at the top, a light lip at the bottom.
    canvas.fill(hex6, Paint::linear({0, c.y - 0.48f * s}, Color{0.02f, 0.03f, 0.08f, 0.55f}, {0, c.y + 0.48f * s},
                                    Color{0.05f, 0.07f, 0.14f, 0.38f}));
    canvas.fill(subtract(hex6, translated(hex6, {0, 0.035f * s})), Color{0, 0, 0, 0.22f});
    canvas.fill(subtract(hex6, translated(hex6, {0, -0.03f * s})), Color{1, 1, 1, 0.12f});
    canvas.stroke(grown(hex6, -line * 0.5f), line, Color{1, 1, 1, 0.1f});
    if (inner) {
      // The ring mark: a faint circle that peeks out around the piece standing on the cell.
      const float half = std::max(0.013f * s, 0.8f);
      canvas.fill(edgeBand(circle(c, 0.385f * s), half), Color{1, 1, 1, 0.34f});
    }
  });
}

engine::Pixmap targetGlow(float units) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const Vec2 c{s * 0.5f, s * 0.5f};
    const Shape hex6 = hexagon(c, 0.42f * s, true, 0.09f * s);
    const float line = std::max(0.045f * s, 1.5f);
    canvas.glow(edgeBand(hex6, line * 0.5f), 0.08f * s + 1.5f, Color{0.6f, 0.95f, 1.0f, 0.5f});
    canvas.fill(edgeBand(hex6, line * 0.5f), Color{0.92f, 1.0f, 1.0f, 0.95f});
    canvas.fill(grown(hex6, -line * 0.5f), Color{0.7f, 0.95f, 1.0f, 0.16f});
  });
}

engine::Pixmap inPlaceMark(float units) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const Vec2 c{s * 0.5f, s * 0.5f};
    const Shape hex6 = hexagon(c, 0.43f * s, true, 0.09f * s);
    const float line = std::max(0.02f * s, 1.2f);
    canvas.fill(edgeBand(hex6, line * 0.5f), Color{1, 1, 1, 0.7f});
    // The badge: dark under a light ring, so it reads on pale pieces and dark themes alike.
    const Vec2 b{c.x + 0.23f * s, c.y + 0.2f * s};
    const float r = 0.115f * s;
    canvas.shadow(circle(b, r), {0, 0.01f * s}, 0.03f * s + 1, Color{0, 0, 0, 0.45f});
    canvas.fill(circle(b, r), hex(0x101626));
    canvas.stroke(circle(b, r - line * 0.5f), line, Color{1, 1, 1, 0.95f});
    const float w = std::max(0.018f * s, 1.0f);
    // The tick: a short stroke down to the right, a long one up.
    const Vec2 from{b.x - 0.05f * s, b.y - 0.002f * s};
    const Vec2 corner{b.x - 0.012f * s, b.y + 0.038f * s};
    const Vec2 to{b.x + 0.052f * s, b.y - 0.04f * s};
    canvas.fill(unite(capsule(from, corner, w), capsule(corner, to, w)), Color{1, 1, 1, 1});
  });
}

}  // namespace art
