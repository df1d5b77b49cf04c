// Interface widgets: a 0..1 slider that stretches its fill, and a scroll view over its content.
#pragma once

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace engine {

// The fill object is a child whose sprite is stretched from the left edge of the track.
class Slider : public Cloneable<Slider> {
 public:
  GameObject* fill = nullptr;
  float fullWidth = 1;  // world units of a full bar

  float value() const { return value_; }
  void setValue(float v);  // held within 0..1
  // The fill is drawn at most this far (0..1, 1 by default) whatever the value: a bar whose
  // value steps past its mark is not seen to.
  void setDrawnLimit(float limit);
  float drawnValue() const { return std::min(value_, drawnLimit_); }

  void onCreate() override { setValue(value_); }

 private:
  void drawFill();
  float value_ = 0;
  float drawnLimit_ = 1;
};

// Moves `content` within `range` (world units it can travel) by a normalised position:
// (0, 0) is its left end horizontally and its bottom end vertically.
class ScrollView : public Cloneable<ScrollView> {
 public:
  GameObject* content = nullptr;
  Vec2 range;
  Vec3 origin;  // content position at (0, 0)

  Vec2 normalizedPosition() const { return pos_; }
  void setNormalizedPosition(Vec2 p);

 private:
  Vec2 pos_;
};

}  // namespace engine
