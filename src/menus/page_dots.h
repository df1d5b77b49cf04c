// PageDots: lights the dot of the page a MenuSwiper rests on and dims the others.
#pragma once

#include <vector>

#include "menus/menu_swiper.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace menus {

class PageDots : public engine::Cloneable<PageDots> {
 public:
  MenuSwiper* swiper = nullptr;
  std::vector<engine::GameObject*> dots;
  float dimOpacity = 0.35f;

  void onCreate() override { show(); }
  // Only touches the dots when the page has changed, so a still menu stays still.
  void onFrame(float) override {
    if (swiper && swiper->page() != shown_) show();
  }

 private:
  void show();
  int shown_ = -1;
};

}  // namespace menus
