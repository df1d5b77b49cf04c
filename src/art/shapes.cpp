// Signed-distance shapes: primitives (mostly exact distances) and the ways to combine them.
#include "art/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace art {
namespace {

// Builds shapes as closures that map a point to a signed distance, each paired with a box that
// bounds where the distance can be negative. Primitives capture their geometry; the combining
// functions take shapes by value, move the inner closures into a new one and derive its box from
// theirs, so a result owns all it needs and evaluating it runs down the whole nest. Corner-based
// shapes all pass through polygon(), which handles rounding. Distances stay in pixels throughout,
// because growing and edge bands add pixel amounts to them.
constexpr float kPi = std::numbers::pi_v<float>;

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float length(Vec2 a) { return std::sqrt(dot(a, a)); }

// Needs at least one point, since the first one seeds the box.
Box boxOf(const std::vector<Vec2>& points) {
  Box b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Vec2& p : points) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// Exact distance to a polygon; the sign comes from counting edge crossings, so winding is free.
float polygonDistance(const std::vector<Vec2>& v, Vec2 p) {
  const std::size_t n = v.size();
  // Squared distances are compared through the loop, so a single square root at the end is enough.
  float d = dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const Vec2 e = v[j] - v[i];
    const Vec2 w = p - v[i];
    // The clamp keeps the nearest point on the edge itself. Neighbouring corners must differ,
    // because the edge's squared length is the divisor.
    const float t = std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
    const Vec2 b = w - e * t;
    d = std::min(d, dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    // An edge counts if it spans p's height and lies on one side of p; an odd count means inside.
    // Pairing >= with < makes a corner level with p count once where the outline passes through
    // that height, and horizontal edges never count.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Moves every corner inwards so that the edges sit `by` pixels further in (mitred offset).
std::vector<Vec2> insetPolygon(const std::vector<Vec2>& v, float by) {
  const std::size_t n = v.size();
  float area = 0;
  for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) area += v[j].x * v[i].y - v[i].x * v[j].y;
  // A positive sum means clockwise on screen. There the edge (0,0) to (1,0) is a top edge, and its
  // normal comes out as (0,-1), pointing up and out.
  const float outward = area > 0 ? 1.0f : -1.0f;
  auto normal = [&](Vec2 a, Vec2 b) {
    const Vec2 e = b - a;
    const float len = std::max(length(e), 1e-6f);
    return Vec2{e.y / len * outward, -e.x / len * outward};
  };
  std::vector<Vec2> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 prev = v[(i + n - 1) % n];
    const Vec2 next = v[(i + 1) % n];
    const Vec2 n1 = normal(prev, v[i]);
    const Vec2 n2 = normal(v[i], next);
    // Dividing by 1 + n1.n2 moves both edges by exactly `by`: at a right angle k is 1 and the
    // corner shifts by `by` along each normal. The floor stops needle-sharp corners from shooting
    // off, capping the shift at about 6.3 times `by`.
    const float k = std::max(1.0f + dot(n1, n2), 0.05f);
    out[i] = v[i] - (n1 + n2) * (by / k);
  }
  return out;
}

}  // namespace

Shape circle(Vec2 c, float r) {
  return {[c, r](Vec2 p) { return length(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

Shape ellipse(Vec2 c, float rx, float ry) {
  return {[c, rx, ry](Vec2 p) {
            const Vec2 q = p - c;
            const float k0 = length({q.x / rx, q.y / ry});
            const float k1 = length({q.x / (rx * rx), q.y / (ry * ry)});
            // At the centre both k0 and k1 are zero, so the quotient below is undefined; the depth
            // there is the shorter radius.
            if (k1 < 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1.0f) / k1;
          },
          {c.x - rx, c.y - ry, c.x + rx, c.y + ry}};
}

Shape roundedRect(Vec2 c, Vec2 half, float radius) {
  // A larger radius would turn the inner rectangle inside out. With half extents of 10 by 10, a
  // radius of 20 becomes 10 and gives a circle.
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  return {[c, half, radius](Vec2 p) {
            const float qx = std::abs(p.x - c.x) - half.x + radius;
            const float qy = std::abs(p.y - c.y) - half.y + radius;
            const float outside = length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
          },
          {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y}};
}

Shape polygon(std::vector<Vec2> points, float rounding) {
  const Box bounds = boxOf(points);
  // Inset first, then grown back by the same amount in the distance: edges at 10 with rounding 2
  // move to 8 and return to 10, with outer corners now round. The original box therefore still
  // fits. Rounding must stay small enough that the inset corners don't cross.
  if (rounding > 0) points = insetPolygon(points, rounding);
  return {[v = std::move(points), rounding](Vec2 p) { return polygonDistance(v, p) - rounding; }, bounds};
}

Shape regularPolygon(Vec2 c, float r, int sides, float rotation, float rounding) {
  std::vector<Vec2> points;
  for (int i = 0; i < sides; ++i) {
    const float a = rotation + 2 * kPi * i / sides;
    points.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
  }
  return polygon(std::move(points), rounding);
}

Shape hexagon(Vec2 c, float r, bool pointyTop, float rounding) {
  // A twelfth of a turn puts corners at the far left and right, so the flat-top form is 2 r wide
  // and sqrt(3) r tall.
  return regularPolygon(c, r, 6, pointyTop ? 0.0f : kPi / 6, rounding);
}

Shape triangle(Vec2 c, float r, float rounding) { return regularPolygon(c, r, 3, 0, rounding); }

Shape diamond(Vec2 c, float hw, float hh, float rounding) {
  return polygon({{c.x, c.y - hh}, {c.x + hw, c.y}, {c.x, c.y + hh}, {c.x - hw, c.y}}, rounding);
}

Shape starShape(Vec2 c, float outer, float inner, int points, float rounding) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = kPi * i / points;
    v.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
  }
  return polygon(std::move(v), rounding);
}

Shape heart(Vec2 c, float size) {
  // The heart is built in its own frame (tip at the origin, y up, about 1.2 wide, 1.1 tall).
  const float s = size / 1.2f;
  return {[c, s](Vec2 p) {
            const float x = std::abs(p.x - c.x) / s;
            // The offset of 0.55, half the height, puts c in the middle rather than at the tip.
            // Lengths are divided by s on the way in and multiplied back on the way out.
            const float y = -(p.y - c.y) / s + 0.55f;
            // Past this diagonal the nearest edge is the round lobe. Below it, the nearest is
            // either the notch at (0, 1) or the straight side x = y, where x > y means outside.
            if (y + x > 1.0f) return (length({x - 0.25f, y - 0.75f}) - std::sqrt(2.0f) / 4) * s;
            const float m = 0.5f * std::max(x + y, 0.0f);
            const float d1 = dot({x, y - 1.0f}, {x, y - 1.0f});
            const float d2 = dot({x - m, y - m}, {x - m, y - m});
            const float sign = x - y > 0 ? 1.0f : -1.0f;
            return std::sqrt(std::min(d1, d2)) * sign * s;
          },
          {c.x - 0.62f * s, c.y - 0.56f * s, c.x + 0.62f * s, c.y + 0.56f * s}};
}

Shape cross(Vec2 c, float half, float arm, float rounding) {
  // Rounding reaches only the arm ends; the four inner corners stay sharp.
  return unite(roundedRect(c, {half, arm}, rounding), roundedRect(c, {arm, half}, rounding));
}

Shape capsule(Vec2 a, Vec2 b, float r) {
  return {[a, b, r](Vec2 p) {
            const Vec2 pa = p - a;
            const Vec2 ba = b - a;
            // The floor lets a and b coincide: h becomes 0 and the capsule is a plain circle.
            const float len2 = std::max(dot(ba, ba), 1e-9f);
            const float h = std::clamp(dot(pa, ba) / len2, 0.0f, 1.0f);
            return length(pa - ba * h) - r;
          },
          {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r}};
}

Shape arc(Vec2 c, float radius, float from, float to, float half) {
  const Vec2 e0{c.x + radius * std::cos(from), c.y + radius * std::sin(from)};
  const Vec2 e1{c.x + radius * std::cos(to), c.y + radius * std::sin(to)};
  const float span = to - from;
  return {[=](Vec2 p) {
            const Vec2 q = p - c;
            float a = std::atan2(q.y, q.x) - from;
            a = std::fmod(a, 2 * kPi);
            // fmod keeps the sign, so negative angles are lifted into one full turn. With from =
            // 3, a point at angle -3 gives -6, then 0.28, just past the start. This needs `to` no
            // smaller than `from`.
            if (a < 0) a += 2 * kPi;
            if (a <= span) return std::abs(length(q) - radius) - half;
            return std::min(length(p - e0), length(p - e1)) - half;
          },
          {c.x - radius - half, c.y - radius - half, c.x + radius + half, c.y + radius + half}};
}

Shape unite(Shape a, Shape b) {
  const Box box{std::min(a.bounds.x0, b.bounds.x0), std::min(a.bounds.y0, b.bounds.y0),
                std::max(a.bounds.x1, b.bounds.x1), std::max(a.bounds.y1, b.bounds.y1)};
  // Exact outside, but inside an overlap it can understate the depth: the centre of a cross
  // reports the arm's half-thickness, though the nearest inner corner is farther away.
  return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::min(a(p), b(p)); }, box};
}

Shape intersect(Shape a, Shape b) {
  // Boxes that don't meet give an inverted one: 0..10 with 20..30 yields x0 = 20 and x1 = 10, to
  // be read as empty.
  const Box box{std::max(a.bounds.x0, b.bounds.x0), std::max(a.bounds.y0, b.bounds.y0),
                std::min(a.bounds.x1, b.bounds.x1), std::min(a.bounds.y1, b.bounds.y1)};
  return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::max(a(p), b(p)); }, box};
}

Shape subtract(Shape a, Shape b) {
  const Box box = a.bounds;
  return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::max(a(p), -b(p)); }, box};
}

Shape grown(Shape a, float by) {
  // Shrinking keeps the old box, which is loose but still holds the shape.
  const Box box = a.bounds.grown(std::max(by, 0.0f));
  return {[a = std::move(a.sdf), by](Vec2 p) { return a(p) - by; }, box};
}

Shape edgeBand(Shape a, float half) {
  const Box box = a.bounds.grown(half);
  return {[a = std::move(a.sdf), half](Vec2 p) { return std::abs(a(p)) - half; }, box};
}

Shape translated(Shape a, Vec2 by) {
  const Box box = a.bounds.shifted(by);
  return {[a = std::move(a.sdf), by](Vec2 p) { return a(p - by); }, box};
}

Shape rotated(Shape a, Vec2 pivot, float angle) {
  const float cs = std::cos(angle);
  const float sn = std::sin(angle);
  // The box of the turned box's corners holds the turned shape.
  const Box& b = a.bounds;
  std::vector<Vec2> corners;
  for (Vec2 q : {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x0, b.y1}, Vec2{b.x1, b.y1}}) {
    const Vec2 d = q - pivot;
    corners.push_back({pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs});
  }
  // The corners above turn forwards; here the sample point turns backwards, into the frame of the
  // unrotated shape.
  return {[a = std::move(a.sdf), pivot, cs, sn](Vec2 p) {
            const Vec2 d = p - pivot;
            return a({pivot.x + d.x * cs + d.y * sn, pivot.y - d.x * sn + d.y * cs});
          },
          boxOf(corners)};
}

Shape halfPlane(Vec2 point, Vec2 normal) {
  const float len = std::max(length(normal), 1e-6f);
  const Vec2 n{normal.x / len, normal.y / len};
  constexpr float kFar = 1e6f;
  // The unit normal makes this a distance in pixels. The box is practically endless, so
  // intersecting with a bounded shape is what keeps the area small.
  return {[point, n](Vec2 p) { return dot(p - point, n); }, {-kFar, -kFar, kFar, kFar}};
}

}  // namespace art
