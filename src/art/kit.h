// Helpers the art files share: pixel sizes, a small seeded generator, and the glossy piece look.
#pragma once

#include <cstdint>

#include "art/canvas.h"

namespace art::kit {

// Pixels for a length in world units at the reference size, never less than one.
int pixels(float units);

// Index into a table of `count` entries for any integer (negative and large values wrap).
int wrap(int index, int count);

// A tiny deterministic generator (xorshift32) so star fields and speckles never change.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t next();
  // Uniform in [lo, hi).
  float range(float lo, float hi);

 private:
  std::uint32_t state_;
};

// The shared look of pieces and badges: faint drop shadow, darker rim, body lit from above,
// a gloss over the upper part and a small highlight at `spot`. `size` scales every detail.
struct GlossLook {
  float rim = 0.05f;        // rim width, fraction of size
  float shadow = 0.35f;     // shadow opacity
  float gloss = 0.16f;      // opacity of the gloss over the upper part
  float highlight = 0.75f;  // opacity of the top-left highlight
  float darken = 0.45f;     // how much darker than the body the rim is
  float spotScale = 1.0f;   // size of the highlight, for narrow shapes
};
void drawGlossy(Canvas& canvas, const Shape& shape, Color base, float size, Vec2 spot, const GlossLook& look = {});

// A round cloud of light: colour at the centre fading smoothly to nothing at radius r, with no
// visible edge (the fall-off flattens out as it reaches zero).
Paint softRadial(Vec2 centre, float r, Color colour);

// A padlock glyph (body with keyhole, shackle above) centred on c, about 0.4 s wide.
Shape padlock(Vec2 c, float s);

}  // namespace art::kit
