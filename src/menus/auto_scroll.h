// AutoScroll: puts a scroll view at its start (left end, bottom end) when it is created.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/widgets.h"

namespace menus {

class AutoScroll : public engine::Cloneable<AutoScroll> {
 public:
  engine::ScrollView* scrollRect = nullptr;

  void onCreate() override {
    if (scrollRect) scrollRect->setNormalizedPosition({0, 0});
  }
};

}  // namespace menus
