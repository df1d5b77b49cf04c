// Plain shapes for the platform's own screens (game services, the video): rounded panels and discs.
#pragma once

#include <cstdint>

#include "platform/engine/pixmap.h"

namespace platform {

// A rounded rectangle of w x h world units filling the image, with a 2 px border; colours are
// 0xRRGGBBAA. Edges are smoothed over one pixel.
engine::Pixmap roundedPanel(float widthUnits, float heightUnits, float radiusUnits, std::uint32_t fill,
                            std::uint32_t border);
// A button in the look of the game's own: a rounded rectangle of w x h units with a lighter top
// edge and a soft drop shadow under it (the image is 0.08 units taller for the shadow).
engine::Pixmap raisedButton(float widthUnits, float heightUnits, float radiusUnits, std::uint32_t fill);
// A filled disc of that diameter.
engine::Pixmap disc(float diameterUnits, std::uint32_t fill);

}  // namespace platform
