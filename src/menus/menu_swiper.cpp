// MenuSwiper: drags move the panel a little, long drags change page, then a glide to rest.
#include "menus/menu_swiper.h"

#include <cmath>
#include <string>

#include "platform/decimal_text.h"
#include "platform/engine/world.h"
#include "platform/log.h"

namespace menus {
namespace {

// A float as its shortest exact text, for the glide's log lines.
std::string number(float v) { return platform::shortestText(v); }

}  // namespace

void MenuSwiper::onCreate() {
  panelLocation = object().position;
  firstLocation_ = panelLocation;
}

int MenuSwiper::page() const {
  if (pageWidth == 0) return 0;
  return static_cast<int>(std::lround((firstLocation_.x - panelLocation.x) / pageWidth));
}

void MenuSwiper::onDrag(const engine::Drag& drag) {
  const float offset = (drag.press.x - drag.current.x) / 1000.0f;
  const engine::Vec3 target = panelLocation - engine::Vec3{offset, 0, 0};
  object().position = engine::moveTowards(object().position, target, 0.5f);
}

void MenuSwiper::onDragEnd(const engine::Drag& drag) {
  engine().log().write("END");
  const float fraction = (drag.press.x - drag.current.x) / static_cast<float>(engine::kScreenWidth);
  const int step = fraction > 0 ? 1 : -1;  // a drag to the left shows the page on the right
  if (std::abs(fraction) >= percentThreshold) {
    turnPage(step);
    return;
  }
  object().position = engine::moveTowards(object().position, panelLocation, 0.5f);
}

void MenuSwiper::turnPage(int step) {
  const bool pastEnd = pageCount > 0 && (page() + step < 0 || page() + step >= pageCount);
  // Past the first or last page the panel may have been pulled further than one spring back
  // covers; it glides home to the page it rests on instead.
  isSwipping = true;
  if (!pastEnd) panelLocation.x -= static_cast<float>(step) * pageWidth;
}

void MenuSwiper::onFrame(float dt) {
  if (!isSwipping) return;
  object().position = engine::lerp(object().position, panelLocation, easing * dt);
  engine().log().write(number(object().position.x));
  engine().log().write(number(panelLocation.x));
  // The glide ends on the page itself, not a few pixels short of it.
  if (std::abs(object().position.x - panelLocation.x) < 0.05f) {
    object().position.x = panelLocation.x;
    isSwipping = false;
  }
}

}  // namespace menus
