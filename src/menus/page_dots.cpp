// PageDots: the row of dots under the menu pager.
#include "menus/page_dots.h"

namespace menus {

void PageDots::show() {
  shown_ = swiper ? swiper->page() : 0;
  for (std::size_t k = 0; k < dots.size(); ++k) {
    engine::GameObject* dot = dots[k];
    if (!dot || !dot->sprite) continue;
    const bool lit = static_cast<int>(k) == shown_;
    dot->sprite->tint = dot->sprite->tint.withAlpha(lit ? 1.0f : dimOpacity);
    dot->scale = lit ? engine::Vec3{1.2f, 1.2f, 1} : engine::Vec3{1, 1, 1};
  }
}

}  // namespace menus
