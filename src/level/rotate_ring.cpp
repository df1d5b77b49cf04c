// Ring tap handler: a tap on an inner cell asks the controller to turn its ring.
#include "level/rotate_ring.h"

#include "board/rings.h"
#include "level/game_manager_board.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tap_feedback.h"

namespace level {

using namespace board;

void flashPieceAt(GameManagerBoard& gm, int cell) {
  if (cell < 0 || static_cast<std::size_t>(cell) >= gm.npcs.size() || gm.npcs[cell] == nullptr) return;
  if (auto* feedback = gm.npcs[cell]->get<engine::TapFeedback>()) feedback->flash();
}

void RotateRing::onTap() {
  const Ring* ring = ringOf(cell);
  if (!gameManager || !ring) return;
  const bool turning = gameManager->isTranslating;
  gameManager->rotate(*ring);
  if (turning || !gameManager->isTranslating) flashPieceAt(*gameManager, cell);
}

void OuterCell::onTap() {
  if (gameManager) flashPieceAt(*gameManager, cell);
}

}  // namespace level
