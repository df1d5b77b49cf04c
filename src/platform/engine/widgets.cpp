// Slider and scroll view.
#include "platform/engine/widgets.h"

#include <algorithm>

namespace engine {

void Slider::setValue(float v) {
  value_ = std::clamp(v, 0.0f, 1.0f);
  drawFill();
}

void Slider::setDrawnLimit(float limit) {
  drawnLimit_ = std::clamp(limit, 0.0f, 1.0f);
  drawFill();
}

void Slider::drawFill() {
  if (!fill || !fill->sprite) return;
  const float w = fullWidth * drawnValue();
  // A sprite of size 0 takes its image's own size, so an empty bar hides its fill instead.
  if (fill->activeSelf() != (w > 0)) fill->setActive(w > 0);
  fill->sprite->size.x = w;
  fill->position.x = -fullWidth / 2 + w / 2;
}

void ScrollView::setNormalizedPosition(Vec2 p) {
  pos_ = {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
  if (content) content->position = {origin.x - range.x * pos_.x, origin.y + range.y * pos_.y, origin.z};
}

}  // namespace engine
