// Signed-distance shapes in pixel coordinates (y down) that the art canvas fills and strokes.
#pragma once

#include <functional>
#include <vector>

namespace art {

struct Vec2 {
  float x = 0;
  float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }

// Axis-aligned pixel box; the canvas only visits pixels inside a shape's box.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Box grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
  Box shifted(Vec2 v) const { return {x0 + v.x, y0 + v.y, x1 + v.x, y1 + v.y}; }
};

// A shape is its signed distance (negative inside, in pixels) and a box that holds its inside.
struct Shape {
  std::function<float(Vec2)> sdf;
  Box bounds;
  float operator()(Vec2 p) const { return sdf(p); }
};

Shape circle(Vec2 centre, float radius);
// Approximate distance, exact enough for anti-aliasing of moderately stretched ellipses.
Shape ellipse(Vec2 centre, float rx, float ry);
Shape roundedRect(Vec2 centre, Vec2 half, float radius);
// Any simple polygon (either winding); rounding pulls the corners in by that radius.
Shape polygon(std::vector<Vec2> points, float rounding = 0);
// Regular n-gon of circumradius r; rotation 0 puts the first corner straight up.
Shape regularPolygon(Vec2 centre, float radius, int sides, float rotation = 0, float rounding = 0);
// Hexagon of circumradius r: pointy top (corner up) or flat top (corner left and right).
Shape hexagon(Vec2 centre, float radius, bool pointyTop, float rounding = 0);
Shape triangle(Vec2 centre, float radius, float rounding = 0);
Shape diamond(Vec2 centre, float halfWidth, float halfHeight, float rounding = 0);
Shape starShape(Vec2 centre, float outer, float inner, int points = 5, float rounding = 0);
// Heart whose width and height are both about `size`, centred on `centre`.
Shape heart(Vec2 centre, float size);
// Plus sign of total half-extent `half` and arm half-thickness `arm`.
Shape cross(Vec2 centre, float half, float arm, float rounding = 0);
// A line segment with round caps of the given radius.
Shape capsule(Vec2 a, Vec2 b, float radius);
// A circular arc band: centre, radius, angles in radians (0 = right, y down so positive turns
// clockwise on screen), half thickness, round caps.
Shape arc(Vec2 centre, float radius, float from, float to, float halfThickness);

Shape unite(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
// Grows (positive) or shrinks (negative) a shape by a distance.
Shape grown(Shape a, float by);
// The band of half-width `half` around a shape's edge.
Shape edgeBand(Shape a, float half);
Shape translated(Shape a, Vec2 by);
// Turns a shape about `pivot` by `angle` radians (clockwise on screen, since y points down).
Shape rotated(Shape a, Vec2 pivot, float angle);
// Everything on the side of the line through `point` that `normal` points away from.
Shape halfPlane(Vec2 point, Vec2 normal);

}  // namespace art
