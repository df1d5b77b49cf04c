// Figures: direction arrows, the tutorial pointer, the alien guide, the rocket, sparks and glows.
#include <cmath>
#include <numbers>

#include "art/art.h"
#include "art/kit.h"
#include "art/palette.h"

namespace art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// An arrow head: a rounded triangle whose tip lies `length` ahead of `base` along `dir`.
Shape arrowHead(Vec2 base, Vec2 dir, float length, float halfWidth, float rounding) {
  // A quarter turn of `dir`, so it is as long as `dir` is. `dir` must have length 1 for `length`
  // and `halfWidth` to come out in pixels.
  const Vec2 normal{-dir.y, dir.x};
  return polygon({base + dir * length, base + normal * halfWidth, base - normal * halfWidth}, rounding);
}

}  // namespace

// Builds one outline from an arc and a head, then paints it in one of two looks. As in the other
// figures here, all measures are fractions of the image's side, so the picture keeps its
// proportions at any size. The drawing lambda runs once per band, possibly on several threads, so
// it only reads what it captures and keeps the rest local.
engine::Pixmap directionArrow(bool clockwise, bool on, float units) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    // An arc over the top of a circle; travelling left to right over the top is clockwise.
    const Vec2 c{s * 0.5f, s * 0.62f};
    const float r = 0.33f * s;
    // Angles run clockwise on screen because y grows downwards: -pi/2 is the top, `from` lies at
    // the far left just above the centre, and `to` on the upper right.
    const float from = -kPi * 0.9f;
    const float to = -kPi * 0.2f;
    // In radians: at this radius it shortens the arc by 0.1 * 0.33 = 0.033 of the image's side.
    const float trim = 0.1f;  // leave room for the head at its end
    const float half = 0.075f * s;
    const float headAngle = clockwise ? to : from;
    const Vec2 end{c.x + r * std::cos(headAngle), c.y + r * std::sin(headAngle)};
    // The direction of travel at the head's end. (-sin, cos) points towards growing angles, and
    // the other case is its negative. Both have length 1, as arrowHead() needs.
    const Vec2 tangent = clockwise ? Vec2{-std::sin(to), std::cos(to)} : Vec2{std::sin(from), -std::cos(from)};
    const Shape body = clockwise ? arc(c, r, from, to - trim, half) : arc(c, r, from + trim, to, half);
    // The selected arrow carries a larger head: told by its shape as well as its colour.
    const float headLength = (on ? 0.3f : 0.24f) * s, headHalf = (on ? 0.22f : 0.17f) * s;
    // The head's base is pulled back 0.05 s from the arc's nominal end, further than the 0.033 s
    // trimmed from the body, so the two overlap and unite without a gap.
    const Shape shape = unite(body, arrowHead(end - tangent * (0.05f * s), tangent, headLength, headHalf, 0.025f * s));

    kit::GlossLook look;
    look.rim = 0.035f;
    look.highlight = 0.5f;
    if (on) {
      // And by its outline: a white line round a dark edge, so it reads on the gold planet too.
      canvas.fill(grown(shape, 0.05f * s), hex(0xFFFFFF));
      // Grown half as far as the white beneath it, so a white ring of 0.025 s stays visible
      // outside the dark one. On a 100 pixel image each ring is 2.5 pixels wide. Painted in the
      // other order, the white would hide it.
      canvas.fill(grown(shape, 0.025f * s), hex(0x1B2440));
      canvas.glow(shape, 0.05f * s, withAlpha(hex(palette::kGold), 0.35f));
      kit::drawGlossy(canvas, shape, hex(palette::kGold), s, c + Vec2{-0.24f * s, -0.24f * s}, look);
    } else {
      // The arrow that is not selected gets a flatter look and a partly transparent grey, and
      // neither outline nor glow.
      look.gloss = 0.06f;
      look.highlight = 0.2f;
      look.shadow = 0.2f;
      kit::drawGlossy(canvas, shape, hex(0x5D6884, 0.8f), s, c + Vec2{-0.24f * s, -0.24f * s}, look);
    }
  });
}

engine::Pixmap pointer(float units) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    // A chunky arrow pointing down, its tip at the bottom centre of the image.
    const Vec2 tip{s * 0.5f, s * 0.94f};
    // The flat side lies at half height, 0.44 s above the tip, and the corners are mirrored about
    // the image's middle.
    const Shape head = polygon({tip, {s * 0.14f, s * 0.5f}, {s * 0.86f, s * 0.5f}}, 0.04f * s);
    const Shape shaft = roundedRect({s * 0.5f, s * 0.3f}, {0.16f * s, 0.25f * s}, 0.07f * s);
    // Uniting the parts first makes glow and rim follow the joint outline, with no seam where
    // shaft meets head.
    const Shape shape = unite(head, shaft);
    canvas.glow(shape, 0.06f * s, Color{1, 1, 1, 0.45f});
    kit::GlossLook look;
    look.rim = 0.04f;
    look.darken = 0.4f;
    kit::drawGlossy(canvas, shape, hex(palette::kGold), s, {s * 0.42f, s * 0.16f}, look);
  });
}

// Paints from back to front: antenna, feet, body, then face. The order matters, because the body
// hides the antenna's root and the tops of the feet.
engine::Pixmap alien(float units, bool blink) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const Color skin = hex(0x7DDA8A);
    const Color ink = hex(0x1B2440);
    const Vec2 c{s * 0.5f, s * 0.6f};

    // One antenna with a glowing tip, leaning a little to the right.
    const Vec2 ballAt{s * 0.56f, s * 0.12f};
    // The end angle is chosen to meet the ball. cos 0.6435 is 0.8 and sin is 0.6, so the arc ends
    // at (0.8 - 0.24, 0.3 - 0.18) = (0.56, 0.12), which is `ballAt`. It starts at (0.5, 0.3), just
    // below the body's top at 0.27. Moving the ball means working out this arc again.
    const Shape stalk = arc({s * 0.8f, s * 0.3f}, 0.3f * s, kPi, kPi + 0.6435f, 0.018f * s);
    canvas.fill(stalk, lighten(skin, -0.45f));
    canvas.glow(circle(ballAt, 0.06f * s), 0.07f * s, withAlpha(hex(palette::kGold), 0.5f));
    kit::GlossLook ballLook;
    ballLook.rim = 0.02f;
    kit::drawGlossy(canvas, circle(ballAt, 0.06f * s), hex(palette::kGold), s * 0.5f,
                    ballAt + Vec2{-0.02f * s, -0.02f * s}, ballLook);

    // Little feet, then the round body.
    for (int side : {-1, 1}) {
      // Reaches from 0.86 s to 0.96 s down the image while the body ends at 0.93 s, so only the
      // lower part shows.
      const Shape foot = ellipse(c + Vec2{side * 0.14f * s, 0.31f * s}, 0.09f * s, 0.05f * s);
      canvas.fill(foot, lighten(skin, -0.4f));
    }
    kit::GlossLook look;
    look.rim = 0.025f;
    look.darken = 0.42f;
    look.highlight = 0.55f;
    kit::drawGlossy(canvas, ellipse(c, 0.36f * s, 0.33f * s), skin, s, c + Vec2{-0.18f * s, -0.2f * s}, look);

    // Big eyes (or happy closed eyes when blinking), rosy cheeks and a small smile.
    for (int side : {-1, 1}) {
      const Vec2 eye = c + Vec2{side * 0.125f * s, -0.05f * s};
      if (blink) {
        // With y downwards these angles trace the lower part of a circle, a curve sagging in the
        // middle. Its centre is raised by half the radius to keep the curve near the eye's own
        // position.
        canvas.fill(arc(eye + Vec2{0, -0.035f * s}, 0.07f * s, kPi * 0.15f, kPi * 0.85f, 0.017f * s), ink);
      } else {
        const Shape white = ellipse(eye, 0.095f * s, 0.11f * s);
        // A slightly larger ellipse under the white leaves a thin dark rim around the eye.
        canvas.fill(grown(white, 0.012f * s), withAlpha(lighten(skin, -0.5f), 0.7f));
        canvas.fill(white, Color{1, 1, 1, 1});
        // The sign of `side` moves each pupil towards the nose. The two glints below are not
        // mirrored, so both eyes seem lit from the same side.
        const Vec2 pupil = eye + Vec2{-side * 0.012f * s, 0.02f * s};
        canvas.fill(ellipse(pupil, 0.06f * s, 0.07f * s), ink);
        canvas.fill(circle(pupil + Vec2{-0.022f * s, -0.03f * s}, 0.022f * s), Color{1, 1, 1, 1});
        canvas.fill(circle(pupil + Vec2{0.022f * s, 0.025f * s}, 0.01f * s), Color{1, 1, 1, 0.8f});
      }
      // Outside the blink test, so the cheeks are the same with eyes open or closed.
      canvas.fill(ellipse(c + Vec2{side * 0.24f * s, 0.08f * s}, 0.055f * s, 0.035f * s), hex(0xFFA6BE, 0.65f));
    }
    canvas.fill(arc(c + Vec2{0, 0.05f * s}, 0.07f * s, kPi * 0.2f, kPi * 0.8f, 0.015f * s), ink);
  });
}

engine::Pixmap rocket(float units, bool flame) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    // Nose up: a tall lens-shaped body, cut flat at the tail, with two fins and a flame.
    const Vec2 c{s * 0.5f, s * 0.42f};
    // Two circles of radius 0.31 s with centres 0.34 s apart overlap in a lens 2 * (0.31 - 0.17) =
    // 0.28 s wide. Its upper point, the nose, is about 0.26 s above `c`, and the half plane cuts
    // the lower one off at 0.2 s below.
    const Shape hull =
        intersect(intersect(circle(c + Vec2{-0.17f * s, 0}, 0.31f * s), circle(c + Vec2{0.17f * s, 0}, 0.31f * s)),
                  halfPlane(c + Vec2{0, 0.2f * s}, {0, 1}));
    // The middle of the flat cut. Its 0.2 repeats the half plane's, so both must change together
    // for the flame to stay attached.
    const Vec2 tail{c.x, c.y + 0.2f * s};
    if (flame) {
      const Shape fire =
          unite(ellipse(tail + Vec2{0, 0.13f * s}, 0.07f * s, 0.14f * s), circle(tail + Vec2{0, 0.05f * s}, 0.08f * s));
      canvas.glow(fire, 0.08f * s, hex(0xFFB347, 0.45f));
      // The gradient ends where the flame does: the ellipse's centre is 0.13 s below the tail and
      // it reaches 0.14 s further, 0.27 s in all. The flame starts slightly above the tail, where
      // the hull, painted later, covers it.
      canvas.fill(fire, Paint::linear(tail, hex(0xFFF1A8), tail + Vec2{0, 0.27f * s}, hex(0xF07A24)));
    }
    // Mirror images, with the last two corners swapped on the right so that both outlines run the
    // same way round. The upper inner corners lie within the hull, which is painted afterwards and
    // hides them.
    const Shape fins = unite(
        polygon(
            {{c.x - 0.1f * s, c.y + 0.02f * s}, {c.x - 0.24f * s, c.y + 0.24f * s}, {c.x - 0.08f * s, c.y + 0.2f * s}},
            0.02f * s),
        polygon(
            {{c.x + 0.1f * s, c.y + 0.02f * s}, {c.x + 0.08f * s, c.y + 0.2f * s}, {c.x + 0.24f * s, c.y + 0.24f * s}},
            0.02f * s));
    kit::GlossLook look;
    look.rim = 0.03f;
    kit::drawGlossy(canvas, fins, hex(palette::kDanger), s * 0.8f, c, look);
    kit::drawGlossy(canvas, hull, hex(0xEEF2FA), s, c + Vec2{-0.05f * s, -0.12f * s}, look);
    const Vec2 window = c + Vec2{0, -0.03f * s};
    // The frame; the smaller glass painted over it leaves a ring 0.02 s wide.
    canvas.fill(circle(window, 0.075f * s), hex(0x8A93A6));
    canvas.fill(circle(window, 0.055f * s),
                Paint::radial(window + Vec2{-0.02f * s, -0.02f * s}, 0.07f * s, hex(0xA8E0FF), hex(0x2A7FC0)));
    canvas.fill(circle(window + Vec2{-0.02f * s, -0.02f * s}, 0.015f * s), Color{1, 1, 1, 0.9f});
  });
}

engine::Pixmap spark(float units) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const Vec2 c{s * 0.5f, s * 0.5f};
    canvas.fill(circle(c, 0.5f * s), kit::softRadial(c, 0.5f * s, hex(0xFFD35A, 0.75f)));
    // The star's points reach 0.42 s and the glow 0.05 s more, which stays inside the image's half
    // width of 0.5 s.
    canvas.glow(starShape(c, 0.42f * s, 0.08f * s, 4, 0.01f * s), 0.05f * s, hex(0xFFF4C2, 0.6f));
    canvas.fill(starShape(c, 0.42f * s, 0.08f * s, 4, 0.01f * s), hex(0xFFFBEA));
    canvas.fill(circle(c, 0.1f * s), Color{1, 1, 1, 1});
  });
}

engine::Pixmap hintRing(float units) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const Vec2 c{s * 0.5f, s * 0.5f};
    // A full turn makes the arc a closed ring. Half its thickness and the glow add up to 0.4 +
    // 0.022 + 0.07 = 0.492 s, so the light ends just before the image's edge.
    const Shape band = arc(c, 0.4f * s, 0, 2 * kPi, 0.022f * s);
    canvas.glow(band, 0.07f * s, hex(0xFFC83D, 0.7f));
    canvas.fill(band, hex(0xFFE08A, 0.8f));
  });
}

engine::Pixmap pathDot(float units) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const Vec2 c{s * 0.5f, s * 0.5f};
    // The light ends at 0.25 + 0.22 = 0.47 s from the centre, within the image. It also fills the
    // dot's inside, so it lies beneath the slightly transparent dot.
    canvas.glow(circle(c, 0.25f * s), 0.22f * s, Color{0.8f, 0.9f, 1.0f, 0.35f});
    canvas.fill(circle(c, 0.25f * s), Color{0.92f, 0.96f, 1.0f, 0.9f});
  });
}

engine::Pixmap glow(float units, unsigned rgb) {
  const int n = kit::pixels(units);
  const float s = static_cast<float>(n);
  return paintInBands(n, n, false, [&](Canvas& canvas) {
    const Vec2 c{s * 0.5f, s * 0.5f};
    // The mask drops anything above the 24 colour bits. Circle and gradient share one radius, half
    // the image, so the light spans the image's full width.
    canvas.fill(circle(c, 0.5f * s), kit::softRadial(c, 0.5f * s, hex(rgb & 0xFFFFFF)));
  });
}

}  // namespace art
