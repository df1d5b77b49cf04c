// Planet art: names, full-screen backgrounds, board platforms, map discs and the menu sky.
#include <cmath>
#include <numbers>

#include "art/art.h"
#include "art/kit.h"
#include "art/palette.h"
#include "art/planet_disc.h"

namespace art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kScreenW = 720;
constexpr int kScreenH = 1280;

// A soft horizontal wave across the sky: distance to y = y0 + amp * sin(x * k + phase).
Shape skyWave(float y0, float amp, float k, float phase, float half, float width) {
  return {[=](Vec2 p) { return std::abs(p.y - (y0 + amp * std::sin(p.x * k + phase))) - half; },
          {0, y0 - amp - half, width, y0 + amp + half}};
}

// Top to bottom, easing slowly out of the dark top. Many close stops follow the curve, so no
// kink in the gradient shows as a line.
Paint skyGradient(Color top, Color bottom, float height) {
  Paint p = Paint::linear({0, 0}, top, {0, height}, bottom);
  for (int i = 1; i < 12; ++i) {
    const float t = i / 12.0f;
    p.stop(t, mix(top, bottom, std::pow(t, 1.2f)));
  }
  return p;
}

// Faint clouds of light, then a seeded field of small stars, a few with a glow and a sparkle.
void drawSky(Canvas& canvas, std::uint32_t seed, Color tint, int stars) {
  const float w = static_cast<float>(canvas.width());
  const float h = static_cast<float>(canvas.height());
  kit::Rng rng(seed);
  for (int i = 0; i < 3; ++i) {
    const Vec2 c{rng.range(0.1f, 0.9f) * w, rng.range(0.15f, 0.85f) * h};
    const float r = rng.range(0.35f, 0.6f) * w;
    canvas.fill(circle(c, r), kit::softRadial(c, r, withAlpha(tint, 0.12f)));
  }
  for (int i = 0; i < stars; ++i) {
    const Vec2 p{rng.range(0, w), rng.range(0, h)};
    const float big = rng.range(0, 1);
    const float r = big > 0.93f ? rng.range(1.4f, 2.2f) : rng.range(0.55f, 1.25f);
    const float a = rng.range(0.35f, 0.95f);
    const Color c = mix(Color{1, 1, 1, a}, withAlpha(lighten(tint, 0.6f), a), rng.range(0, 0.5f));
    if (big > 0.93f) {
      canvas.glow(circle(p, r), r * 4, withAlpha(c, 0.25f));
      if (big > 0.97f) {
        const float arm = r * 5;
        canvas.fill(capsule(p - Vec2{arm, 0}, p + Vec2{arm, 0}, 0.45f), withAlpha(c, 0.5f * a));
        canvas.fill(capsule(p - Vec2{0, arm}, p + Vec2{0, arm}, 0.45f), withAlpha(c, 0.5f * a));
      }
    }
    canvas.fill(circle(p, r), c);
  }
}

// The corners darken a little to frame the board; the middle of the screen is left alone.
void drawVignette(Canvas& canvas) {
  const float w = static_cast<float>(canvas.width());
  const float h = static_cast<float>(canvas.height());
  const Vec2 c{w * 0.5f, h * 0.5f};
  const float reach = h * 0.62f;
  Paint vignette = Paint::radial(c, reach, {0, 0, 0, 0}, {0, 0, 0, 0.35f});
  vignette.stop(0.6f, {0, 0, 0, 0});
  canvas.fill(subtract(roundedRect(c, c, 0), circle(c, reach * 0.6f)), vignette);
}

}  // namespace

std::string planetName(int theme) { return palette::kThemes[theme::planetTheme(theme)].name; }

engine::Pixmap planetBackground(int theme) {
  theme = theme::planetTheme(theme);
  const palette::Theme& t = palette::kThemes[theme];
  const float w = kScreenW;
  const float h = kScreenH;
  const Color top = hex(t.top);
  const Color bottom = hex(t.bottom);
  // One large planet, peeking in from a corner that changes from planet to planet.
  const bool right = theme % 2 == 0;
  const bool high = (theme / 2) % 2 == 1;
  const float r = (t.feature == palette::Feature::Ring ? 0.3f : 0.36f) * w;
  const Vec2 c{right ? w * 0.86f : w * 0.14f, high ? h * 0.14f : h * 0.88f};
  const int reach = static_cast<int>(std::ceil(r * 1.9f));
  const int left = static_cast<int>(c.x) - reach;
  const int upper = static_cast<int>(c.y) - reach;

  return paintInBands(kScreenW, kScreenH, true, [&](Canvas& canvas) {
    canvas.fillAll(skyGradient(top, bottom, h));
    if (theme == 8) {
      // Each curtain is a stack of soft waves, brightest at its lower hem and fading upwards.
      const Color violet = hex(palette::kAuroraBand);
      const Color green = hex(0x5FE0B0);
      for (int i = 0; i < 8; ++i) {
        const float fade = 1.0f - i / 8.0f;
        canvas.glow(skyWave(h * 0.19f - i * 14, 38, 0.011f, 0.6f + i * 0.05f, 3, w), 30,
                    withAlpha(violet, 0.3f * fade));
        canvas.glow(skyWave(h * 0.3f - i * 8, 26, 0.015f, 2.2f + i * 0.04f, 2, w), 18, withAlpha(green, 0.08f * fade));
      }
    }
    drawSky(canvas, 0xA11CE + static_cast<std::uint32_t>(theme) * 104729u, lighten(bottom, 0.3f), 170);

    // Drawn apart and laid on slightly faded, so the planet stays behind the board: the part of
    // that layer which falls on this band.
    Canvas planet(2 * reach, 2 * reach, canvas.firstRow() - upper, canvas.rows());
    if (planet.rows() > 0) {
      drawPlanet(planet, c - Vec2{static_cast<float>(left), static_cast<float>(upper)}, r, theme);
      canvas.composite(planet, left, upper, 0.78f);
    }
    drawVignette(canvas);
  });
}

engine::Pixmap spaceBackground() {
  return paintInBands(kScreenW, kScreenH, true, [](Canvas& canvas) {
    const float h = kScreenH;
    canvas.fillAll(skyGradient(hex(0x070B1C), hex(0x1A2350), h));
    const Vec2 a{kScreenW * 0.2f, h * 0.3f};
    canvas.fill(circle(a, 420), kit::softRadial(a, 420, hex(0x6A3FA0, 0.22f)));
    const Vec2 b{kScreenW * 0.85f, h * 0.72f};
    canvas.fill(circle(b, 460), kit::softRadial(b, 460, hex(0x1F8A9A, 0.2f)));
    drawSky(canvas, 0x57A25u, hex(0x9AB0FF), 220);
    drawVignette(canvas);
  });
}

engine::Pixmap platform(int theme, float widthUnits) {
  theme = theme::planetTheme(theme);
  const Color tint = hex(palette::kThemes[theme].platform);
  const int wpx = kit::pixels(widthUnits);
  const float w = static_cast<float>(wpx);
  const float margin = 0.02f * w;
  const float radius = w * 0.5f - margin;
  const float depth = 0.04f * w;
  const float faceH = std::sqrt(3.0f) * radius;
  const int hpx = static_cast<int>(std::ceil(faceH + 2 * (depth + margin)));
  return paintInBands(wpx, hpx, false, [&](Canvas& canvas) {
    const Vec2 c{w * 0.5f, hpx * 0.5f};
    const float round = 0.06f * w;
    const Shape face = hexagon(c, radius, false, round);
    const Shape side = translated(face, {0, depth});

    canvas.shadow(side, {0, depth * 0.4f}, depth, {0, 0, 0, 0.45f});
    canvas.fill(side,
                Paint::linear({0, c.y}, lighten(tint, -0.5f), {0, c.y + faceH * 0.5f + depth}, lighten(tint, -0.65f)));
    canvas.fill(face, Paint::linear({0, c.y - faceH * 0.5f}, lighten(tint, 0.12f), {0, c.y + faceH * 0.5f},
                                    lighten(tint, -0.22f)));
    // A lit top lip and a recessed inner field where the cells sit.
    const float lip = std::max(0.012f * w, 1.0f);
    canvas.fill(subtract(face, translated(face, {0, lip * 1.5f})), withAlpha(lighten(tint, 0.55f), 0.7f));
    // The field is dark, only tinted by the planet, so every piece colour stands out on it.
    const Shape field = grown(face, -0.045f * w);
    const Color deep = hex(0x0B1222);
    canvas.fill(field, Paint::linear({0, c.y - faceH * 0.5f}, withAlpha(mix(tint, deep, 0.8f), 0.94f),
                                     {0, c.y + faceH * 0.5f}, withAlpha(mix(tint, deep, 0.68f), 0.92f)));
    canvas.fill(subtract(field, translated(field, {0, lip * 2})), Color{0, 0, 0, 0.25f});
    canvas.stroke(field, lip, withAlpha(lighten(tint, 0.4f), 0.35f));
    // Rivets at the six corners.
    for (int i = 0; i < 6; ++i) {
      const float a = kPi / 3 * i;
      const Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * (radius - 0.03f * w);
      canvas.fill(circle(p, 0.009f * w + 0.5f), withAlpha(lighten(tint, 0.5f), 0.8f));
    }
  });
}

engine::Pixmap planetDisc(int theme, float diameterUnits, bool reached) {
  theme = theme::planetTheme(theme);
  const int n = kit::pixels(diameterUnits);
  const float s = static_cast<float>(n);
  const Vec2 c{s * 0.5f, s * 0.5f};
  const bool ringed = palette::kThemes[theme].feature == palette::Feature::Ring;
  const bool corona = palette::kThemes[theme].feature == palette::Feature::Corona;
  // A ring or a corona reaches beyond the disc: the disc is smaller, so they end inside the picture
  // rather than at its square edge.
  const float r = (ringed ? 0.29f : corona ? 0.32f : 0.4f) * s;
  engine::Pixmap disc = paintInBands(n, n, false, [&](Canvas& canvas) { drawPlanet(canvas, c, r, theme); });
  if (reached) return disc;
  // Not reached yet: the same planet in shadow and see-through, with a faint rim, so the way
  // ahead shows which planets wait there.
  engine::Pixmap& dim = disc;
  for (std::size_t i = 0; i < dim.rgba.size(); i += 4) {
    for (int k = 0; k < 3; ++k) dim.rgba[i + k] = static_cast<std::uint8_t>(dim.rgba[i + k] * 0.4f);
    dim.rgba[i + 3] = static_cast<std::uint8_t>(dim.rgba[i + 3] * 0.62f);
  }
  const engine::Pixmap ring = paintInBands(n, n, false, [&](Canvas& rim) {
    rim.stroke(grown(circle(c, r), -1.5f), std::max(0.02f * s, 1.0f), Color{0.65f, 0.7f, 0.82f, 0.35f});
  });
  for (std::size_t i = 0; i < dim.rgba.size(); i += 4) {
    const float a = ring.rgba[i + 3] / 255.0f, da = dim.rgba[i + 3] / 255.0f;
    const float oa = a + da * (1 - a);
    if (oa <= 0) continue;
    for (int k = 0; k < 3; ++k)
      dim.rgba[i + k] = static_cast<std::uint8_t>((ring.rgba[i + k] * a + dim.rgba[i + k] * da * (1 - a)) / oa);
    dim.rgba[i + 3] = static_cast<std::uint8_t>(oa * 255);
  }
  return disc;
}

}  // namespace art
