// The art canvas: premultiplied float pixels, shapes composited "over" with smooth edges.
#include "art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/workers.h"

namespace art {
namespace {

// Draws anti-aliased shapes into float pixels and turns the result into an 8-bit pixmap. A shape
// gives a signed distance, negative inside; a falloff turns that into coverage, a paint gives the
// colour, and paintOver blends the two over what is already there, so the order of calls is the
// order of layers. Colours stay unpremultiplied until they are blended, and writeRows divides the
// alpha out again at the end. A canvas may hold just a band of rows of a larger picture, yet
// coordinates are those of the whole picture, which lets paintInBands run the same drawing for
// separate bands at once.
float smoothstep(float e0, float e1, float x) {
  // The edges may come in falling order: with e0 = 0.6 and e1 = -0.6 a value of 0.6 gives 0 and
  // -0.6 gives 1. Equal edges would divide by zero.
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A fixed 64x64 tile of dither offsets in -0.5..0.5 (one hashed value a pixel), so the same
// image comes out on every run.
const std::vector<float>& ditherTile() {
  // Built on first use; initialising a local static is thread-safe, which matters because bands
  // may call this from several threads at once.
  static const std::vector<float> tile = [] {
    std::vector<float> t(64 * 64);
    for (std::uint32_t i = 0; i < t.size(); ++i) {
      std::uint32_t h = i * 2654435761u + 0x9E3779B9u;
      h = (h ^ (h >> 15)) * 2246822519u;
      h ^= h >> 13;
      t[i] = static_cast<float>(h & 0xffff) / 65535.0f - 0.5f;
    }
    return t;
  }();
  return tile;
}

}  // namespace

Color hex(unsigned rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Positive t goes towards white, negative towards black, and alpha is kept: at t = -0.25 a channel
// of 0.8 becomes 0.6.
Color lighten(Color c, float t) {
  const Color target = t >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
  return mix(c, target, std::abs(t));
}

Color withAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Paint Paint::linear(Vec2 from, Color a, Vec2 to, Color b) {
  Paint p;
  p.kind = Kind::Linear;
  p.from = from;
  p.to = to;
  p.stops = {{0.0f, a}, {1.0f, b}};
  return p;
}

Paint Paint::radial(Vec2 centre, float radius, Color inner, Color outer) {
  Paint p;
  p.kind = Kind::Radial;
  p.from = centre;
  // at() divides by the radius, so it must not be zero.
  p.radius = std::max(radius, 1e-3f);
  p.stops = {{0.0f, inner}, {1.0f, outer}};
  return p;
}

// Inserts before the first stop that lies further on, which keeps the list sorted as at() needs. A
// stop at a position already taken goes after the older one.
Paint& Paint::stop(float at, Color c) {
  auto it = std::find_if(stops.begin(), stops.end(), [at](const auto& s) { return s.first > at; });
  stops.insert(it, {at, c});
  return *this;
}

// Needs at least one stop. Positions before the first or beyond the last stop take the end
// colours. With stops at 0, 0.5 and 1, t = 0.75 mixes the second and third half and half.
Color Paint::at(Vec2 p) const {
  if (kind == Kind::Solid || stops.size() == 1) return stops.front().second;
  float t = 0;
  if (kind == Kind::Linear) {
    const Vec2 d = to - from;
    // When both ends coincide, d is zero and this floor makes t 0, the first colour, instead of
    // dividing by zero.
    const float len2 = std::max(d.x * d.x + d.y * d.y, 1e-9f);
    t = ((p.x - from.x) * d.x + (p.y - from.y) * d.y) / len2;
  } else {
    const Vec2 d = p - from;
    t = std::sqrt(d.x * d.x + d.y * d.y) / radius;
  }
  if (t <= stops.front().first) return stops.front().second;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      const float span = std::max(stops[i].first - stops[i - 1].first, 1e-6f);
      return mix(stops[i - 1].second, stops[i].second, (t - stops[i - 1].first) / span);
    }
  }
  return stops.back().second;
}

// The edge is softened over 1.2 pixels: coverage is 0 from 0.6 outside, a half on the outline and
// 1 from 0.6 inside.
float coverageOf(float distance) { return smoothstep(0.6f, -0.6f, distance); }

Canvas::Canvas(int width, int height) : Canvas(width, height, 0, std::max(height, 1)) {}

// Clips the band to the picture: height 100, first row 64 and 64 rows leave 36. Initialisers read
// earlier members, so the class must declare height_ before top_, top_ before rows_, and width_
// and rows_ before pixels_. The pixels start fully transparent.
Canvas::Canvas(int width, int height, int firstRow, int rows)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      top_(std::clamp(firstRow, 0, height_)),
      rows_(std::clamp(firstRow + std::max(rows, 0), top_, height_) - top_),
      pixels_(static_cast<std::size_t>(width_) * rows_ * 4, 0.0f) {}

// The range is half-open and in whole-picture rows. A span that misses the band gives an empty
// range, never a reversed one.
std::pair<int, int> Canvas::rowsWithin(float y0, float y1) const {
  const int from = std::max(top_, static_cast<int>(std::floor(y0)));
  const int to = std::min(top_ + rows_, static_cast<int>(std::ceil(y1)));
  return {from, std::max(from, to)};
}

namespace {

float fillRamp(float d, float) { return coverageOf(d); }
float softRamp(float d, float s) { return smoothstep(s, -s, d); }
// Full strength up to the outline, then a quadratic fall: a quarter is left at half the radius.
float glowRamp(float d, float r) {
  const float t = 1.0f - std::clamp(d / r, 0.0f, 1.0f);
  return t * t;
}

// The two limits must agree with the ramp, since paintOver skips or fills without asking the ramp
// beyond them.
constexpr Canvas::Falloff kFill{0.6f, -0.6f, fillRamp, 0};

// How many further pixels along a row a distance lets us step over: the field changes by at
// most one a pixel; a margin absorbs the slight overestimates of approximate shapes.
int runFrom(float margin) { return margin > 2.0f ? static_cast<int>(margin * 0.85f) - 1 : 0; }

}  // namespace

// Walks each row by distance: far outside it jumps ahead, deep inside it fills a run at full
// coverage, and only near the edge does it evaluate the ramp. The jumps hold only while the field
// changes by about one a pixel at most.
void Canvas::paintOver(const Box& box, const std::function<float(Vec2)>& field, const Falloff& falloff,
                       const Paint& paint, float opacity) {
  // One pixel of margin keeps the soft edge, which reaches 0.6 pixels past the outline, from being
  // cut off at the bounds.
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x0 - 1)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(box.x1 + 1)));
  const auto [y0, y1] = rowsWithin(box.y0 - 1, box.y1 + 1);
  const bool solid = paint.kind == Paint::Kind::Solid || paint.stops.size() == 1;
  // A vertical linear gradient has one colour a row: look it up once a row.
  const bool perRow = !solid && paint.kind == Paint::Kind::Linear && paint.from.x == paint.to.x;
  Color flat = paint.stops.front().second;
  auto blend = [&](float* px, Vec2 p, float cov) {
    const Color c = solid || perRow ? flat : paint.at(p);
    const float a = std::clamp(c.a * cov * opacity, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    const float keep = 1.0f - a;
    // The colour is multiplied by its alpha here, while the stored pixel already is, so it is only
    // scaled by what shows through.
    px[0] = c.r * a + px[0] * keep;
    px[1] = c.g * a + px[1] * keep;
    px[2] = c.b * a + px[2] * keep;
    px[3] = a + px[3] * keep;
  };
  for (int y = y0; y < y1; ++y) {
    float* pixels = row(y);
    if (perRow) flat = paint.at({paint.from.x, y + 0.5f});
    for (int x = x0; x < x1; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      const float d = field(p);
      if (d >= falloff.zeroAbove) {
        // The loop's own ++x adds one more: a margin of 10 gives a run of 7, so the next sample is
        // 8 pixels on.
        x += runFrom(d - falloff.zeroAbove);
        continue;
      }
      if (d <= falloff.fullBelow) {
        const int last = std::min(x1 - 1, x + runFrom(falloff.fullBelow - d));
        for (; x <= last; ++x) blend(pixels + x * 4, {x + 0.5f, y + 0.5f}, 1.0f);
        // The inner loop stops one past the last filled pixel; stepping back lets the outer ++x
        // land on the next one.
        --x;
        continue;
      }
      blend(pixels + x * 4, p, falloff.ramp(d, falloff.param));
    }
  }
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity) {
  paintOver(shape.bounds, shape.sdf, kFill, paint, opacity);
}

void Canvas::stroke(const Shape& shape, float width, const Paint& paint, float opacity) {
  const float half = width * 0.5f;
  // Taking the absolute distance makes a band centred on the outline, half the width to either
  // side, so the bounds grow by that half.
  paintOver(
      shape.bounds.grown(half), [&](Vec2 p) { return std::abs(shape(p)) - half; }, kFill, paint, opacity);
}

void Canvas::shadow(const Shape& shape, Vec2 offset, float softness, Color color) {
  const float s = std::max(softness, 0.5f);
  // Sampling at p - offset moves the shape by the offset. The blur runs from s inside to s outside
  // the moved outline, hence the grown bounds.
  paintOver(
      shape.bounds.shifted(offset).grown(s), [&](Vec2 p) { return shape(p - offset); }, {s, -s, softRamp, s},
      Paint(color), 1.0f);
}

void Canvas::glow(const Shape& shape, float radius, Color color) {
  const float r = std::max(radius, 0.5f);
  paintOver(shape.bounds.grown(r), shape.sdf, {r, 0.0f, glowRamp, r}, Paint(color), 1.0f);
}

void Canvas::fillAll(const Paint& paint) {
  // A distance this deep inside counts as full coverage everywhere, so rows are filled in long
  // runs without soft borders.
  constexpr float kDeep = -1e6f;
  paintOver(
      {0, 0, static_cast<float>(width_), static_cast<float>(height_)}, [](Vec2) { return kDeep; }, kFill, paint, 1.0f);
}

void Canvas::erase(const Shape& shape) {
  const Box& box = shape.bounds;
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x0 - 1)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(box.x1 + 1)));
  const auto [y0, y1] = rowsWithin(box.y0 - 1, box.y1 + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float keep = 1.0f - coverageOf(shape({x + 0.5f, y + 0.5f}));
      float* px = row(y) + x * 4;
      // All four channels shrink together, because premultiplied colour must fall along with its
      // alpha.
      for (int k = 0; k < 4; ++k) px[k] *= keep;
    }
  }
}

// left and top place the layer's whole picture, not its first stored row, so a layer that is
// itself a band still lands correctly. Pixels outside this canvas are dropped.
void Canvas::composite(const Canvas& layer, int left, int top, float opacity) {
  for (int ly = layer.top_; ly < layer.top_ + layer.rows_; ++ly) {
    const int y = top + ly;
    if (y < top_ || y >= top_ + rows_) continue;
    for (int lx = 0; lx < layer.width_; ++lx) {
      const int x = left + lx;
      if (x < 0 || x >= width_) continue;
      const float* src = layer.row(ly) + lx * 4;
      const float a = src[3] * opacity;
      if (a <= 0.0f) continue;
      float* dst = row(y) + x * 4;
      const float keep = 1.0f - a;
      // The layer is already premultiplied, so its colour is scaled by opacity alone; using a
      // would apply its alpha twice.
      for (int k = 0; k < 3; ++k) dst[k] = src[k] * opacity + dst[k] * keep;
      dst[3] = a + dst[3] * keep;
    }
  }
}

engine::Pixmap Canvas::pixmap(bool dither) const {
  engine::Pixmap out(width_, height_);
  writeRows(out, dither);
  return out;
}

void Canvas::writeRows(engine::Pixmap& out, bool dither) const {
  // `out` must have the size of the whole picture, even for a band; otherwise nothing is written.
  if (out.width != width_ || out.height != height_) return;
  const std::vector<float>& tile = ditherTile();
  for (int y = top_; y < top_ + rows_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float* px = row(y) + x * 4;
      const float a = std::clamp(px[3], 0.0f, 1.0f);
      if (a <= 0.0f) continue;
      std::uint8_t* o = out.at(x, y);
      // Undoes the premultiplication and scales to bytes: a stored 0.25 at alpha 0.5 gives 127.5,
      // written as 128 without dither.
      const float scale = 255.0f / a;
      // One offset for all three channels keeps the dither free of coloured speckle.
      const float offset = dither ? tile[((y & 63) << 6) | (x & 63)] : 0.0f;
      for (int k = 0; k < 3; ++k) {
        const float v = std::min(px[k] * scale, 255.0f) + offset + 0.5f;
        o[k] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
      }
      o[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    }
  }
}

// `draw` runs once per band, possibly on several threads, so it must paint the same picture in
// whole-picture coordinates each time and must not change shared state unguarded.
engine::Pixmap paintInBands(int width, int height, bool dither, const std::function<void(Canvas&)>& draw) {
  // 64 rows of a full-screen picture are under a megabyte of float pixels; a few bands at once
  // are a few megabytes.
  constexpr int kBandRows = 64;
  constexpr int kBandThreads = 6;
  engine::Pixmap out(std::max(width, 1), std::max(height, 1));
  // Bands are drawn apart, so several at once, each into its own rows of `out`.
  const int bands = (out.height + kBandRows - 1) / kBandRows;
  // The band count is rounded up, so 100 rows make two bands, and the canvas clips the second to
  // 36. No two bands share a row, so writing into `out` needs no lock.
  engine::runTogether(
      static_cast<std::size_t>(bands),
      [&](std::size_t b) {
        Canvas band(out.width, out.height, static_cast<int>(b) * kBandRows, kBandRows);
        draw(band);
        band.writeRows(out, dither);
      },
      engine::parallelism(kBandThreads));
  return out;
}

}  // namespace art
