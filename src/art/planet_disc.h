// Drawing one planet (body, surface marks, light, atmosphere, ring) for discs and backgrounds.
#pragma once

#include "art/canvas.h"

namespace art {

// Draws planet `theme` (0..9) as a disc of radius r at c, in its theme's colours. Ringed planets
// reach out to about 1.85 r sideways; the atmosphere glows up to about 1.15 r.
void drawPlanet(Canvas& canvas, Vec2 c, float r, int theme);

}  // namespace art
