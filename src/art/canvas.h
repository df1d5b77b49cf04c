// A small anti-aliased software canvas: fills signed-distance shapes with colours and gradients.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "art/shapes.h"
#include "platform/engine/pixmap.h"

namespace art {

// Straight (not premultiplied) colour, channels 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB to a colour.
Color hex(unsigned rgb, float alpha = 1.0f);
Color mix(Color a, Color b, float t);
// Towards white (t > 0) or towards black (t < 0), keeping alpha.
Color lighten(Color c, float t);
Color withAlpha(Color c, float alpha);

// What fills a shape: one colour, or a gradient through colour stops.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Vec2 from;  // linear: start; radial: centre
  Vec2 to;    // linear: end
  float radius = 1;
  std::vector<std::pair<float, Color>> stops;  // position 0..1, ascending

  Paint() = default;
  Paint(Color c) : stops{{0.0f, c}} {}
  static Paint linear(Vec2 from, Color a, Vec2 to, Color b);
  static Paint radial(Vec2 centre, float radius, Color inner, Color outer);
  Paint& stop(float at, Color c);
  Color at(Vec2 p) const;
};

class Canvas {
 public:
  // How a distance turns into coverage: none at or above zeroAbove, full at or below fullBelow,
  // ramp() in between.
  struct Falloff {
    float zeroAbove;
    float fullBelow;
    float (*ramp)(float distance, float param);
    float param;
  };

  Canvas(int width, int height);
  // Only rows firstRow .. firstRow + rows - 1 of a width x height picture: drawing uses the whole
  // picture's coordinates and lands where it meets those rows. A big picture drawn band by band
  // needs a band's memory, not the picture's (see paintInBands).
  Canvas(int width, int height, int firstRow, int rows);
  int width() const { return width_; }
  int height() const { return height_; }
  int firstRow() const { return top_; }
  int rows() const { return rows_; }

  void fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
  // A stroke of the given width centred on the shape's edge.
  void stroke(const Shape& shape, float width, const Paint& paint, float opacity = 1.0f);
  // A soft copy of the shape behind what follows: offset, softness (blur radius) in pixels.
  void shadow(const Shape& shape, Vec2 offset, float softness, Color color);
  // Light that falls off over `radius` pixels outside the shape (and fills its inside).
  void glow(const Shape& shape, float radius, Color color);
  // Every pixel, e.g. a background gradient.
  void fillAll(const Paint& paint);
  // Clears what lies under the shape (cut-outs).
  void erase(const Shape& shape);
  // Lays another canvas over this one with its top-left corner at (left, top), e.g. a layer
  // drawn apart and faded as a whole. Only the rows the layer holds are laid.
  void composite(const Canvas& layer, int left, int top, float opacity = 1.0f);

  // The finished image; dither breaks up banding in wide, smooth gradients. Rows outside the
  // canvas's band stay transparent.
  engine::Pixmap pixmap(bool dither = false) const;
  // Writes the band's rows into their place in `out`, a picture of this canvas's size.
  void writeRows(engine::Pixmap& out, bool dither = false) const;

 private:
  // Blends paint over the pixels of `box`, weighted by the coverage of field(pixel centre).
  // Fields are distances (a pixel away changes them by at most a pixel), so runs of pixels
  // wholly outside or wholly inside are stepped over without evaluating the field.
  void paintOver(const Box& box, const std::function<float(Vec2)>& field, const Falloff& falloff, const Paint& paint,
                 float opacity);

  // The stored rows of the band that y0..y1 (picture rows, end exclusive) meet.
  std::pair<int, int> rowsWithin(float y0, float y1) const;
  float* row(int y) { return &pixels_[static_cast<std::size_t>(y - top_) * width_ * 4]; }
  const float* row(int y) const { return &pixels_[static_cast<std::size_t>(y - top_) * width_ * 4]; }

  int width_;
  int height_;
  int top_;
  int rows_;
  std::vector<float> pixels_;  // premultiplied RGBA, rows_ rows from picture row top_
};

// A width x height picture drawn band by band: `draw` is called once a band with a canvas that
// holds only that band's rows, and must draw the whole picture the same way every time (seeded,
// no state carried between calls), from any thread: several bands are drawn at once. The result
// is the same as drawing it on one whole canvas, for a few bands' float pixels instead of the
// picture's.
engine::Pixmap paintInBands(int width, int height, bool dither, const std::function<void(Canvas&)>& draw);

// Edge coverage of a signed distance: about one pixel of smooth transition.
float coverageOf(float distance);

}  // namespace art
