// Piece vibration: fires "Vibrate" unless the animator already plays the "Vibrating" state.
#include "level/npc_rotate.h"

namespace level {

void npcRotate::AnimateThis() {
  if (anim == nullptr || anim->currentTag() == "Vibrating") return;
  anim->setTrigger("Vibrate");
}

}  // namespace level
