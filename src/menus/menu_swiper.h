// MenuSwiper: pages a wide panel sideways by drags, one screen width a page, gliding to rest.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/game_object.h"

namespace menus {

// Sits on the panel itself. While dragged the panel follows the finger at a thousandth of the
// dragged pixels; a drag of at least `percentThreshold` of the screen width moves the resting
// place one page left or right and the panel glides there, slowing as it arrives; a shorter drag
// lets it back towards where it rests, by at most 0.5 a drag.
class MenuSwiper : public engine::Cloneable<MenuSwiper> {
 public:
  bool isSwipping = false;
  engine::Vec3 panelLocation;
  float percentThreshold = 0.2f;
  float easing = 0.5f;
  // One screen width in the panel's position units: the distance between two pages.
  float pageWidth = engine::kWorldWidth;
  // 0: pages without end either way. N > 0: the resting place stays on the N pages that start at
  // the panel's first position, and a long drag past either end glides back to the same page.
  int pageCount = 0;

  void onCreate() override;
  void onDrag(const engine::Drag& drag) override;
  void onDragEnd(const engine::Drag& drag) override;
  void onFrame(float dt) override;

  // The page the resting place is on, counted from the first position (0, 1, ... to the left).
  int page() const;
  // What a long drag does, from a key: step 1 shows the page on the right, -1 the one on the left.
  void turnPage(int step);

 private:
  engine::Vec3 firstLocation_;
};

}  // namespace menus
