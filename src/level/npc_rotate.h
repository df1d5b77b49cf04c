// The vibration of one playing-board piece: its animator's state tagged "Vibrating".
#pragma once

#include "platform/engine/animator.h"
#include "platform/engine/component.h"

namespace level {

class npcRotate : public engine::Component {
 public:
  engine::Animator* anim = nullptr;  // the piece's animator

  // Starts the vibration unless the piece is vibrating already (a running one is not restarted).
  void AnimateThis();
};

}  // namespace level
