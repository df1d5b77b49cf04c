// Ring tap handler: a tap on an inner cell asks the controller to turn its ring.
#include "board/rotate_ring.h"

#include "board/game_manager_board.h"
#include "board/rings.h"

namespace board {

void RotateRing::onTap() {
  const Ring* ring = ringOf(cell);
  if (gameManager && ring) gameManager->rotate(*ring);
}

}  // namespace board
