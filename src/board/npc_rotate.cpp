// Piece vibration: fires "Vibrate" unless the animator already plays the "Vibrating" state.
#include "board/npc_rotate.h"

namespace board {

void npcRotate::AnimateThis() {
  if (anim == nullptr || anim->currentTag() == "Vibrating") return;
  anim->setTrigger("Vibrate");
}

}  // namespace board
