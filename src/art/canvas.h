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
  int width() const { return width_; }
  int height() const { return height_; }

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
  // drawn apart and faded as a whole.
  void composite(const Canvas& layer, int left, int top, float opacity = 1.0f);

  // The finished image; dither breaks up banding in wide, smooth gradients.
  engine::Pixmap pixmap(bool dither = false) const;

 private:
  // Blends paint over the pixels of `box`, weighted by the coverage of field(pixel centre).
  // Fields are distances (a pixel away changes them by at most a pixel), so runs of pixels
  // wholly outside or wholly inside are stepped over without evaluating the field.
  void paintOver(const Box& box, const std::function<float(Vec2)>& field, const Falloff& falloff,
                 const Paint& paint, float opacity);

  int width_;
  int height_;
  std::vector<float> pixels_;  // premultiplied RGBA
};

// Edge coverage of a signed distance: about one pixel of smooth transition.
float coverageOf(float distance);

}  // namespace art
