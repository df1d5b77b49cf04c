// The tap handler of an inner cell (the objects rotate4 ... rotate14): turns that cell's ring.
#pragma once

#include "platform/engine/component.h"

namespace level {

class GameManagerBoard;

// One class serves the seven handlers: each is made with its inner cell, and a tap passes the
// ring of that cell to GameManager.rotate unconditionally; rotate decides whether it is taken.
class RotateRing : public engine::Component {
 public:
  explicit RotateRing(int innerCell) : cell(innerCell) {}

  GameManagerBoard* gameManager = nullptr;
  const int cell;

  // A tap the board refuses (a ring already turning, the board locked) flashes the piece in
  // the cell, so the player sees it was dropped.
  void onTap() override;
};

// An outer cell takes no turn; a tap on it flashes its piece dim, so it does not go unanswered.
class OuterCell : public engine::Component {
 public:
  explicit OuterCell(int outerCell) : cell(outerCell) {}

  GameManagerBoard* gameManager = nullptr;
  const int cell;

  void onTap() override;
};

// Flashes the piece standing in a cell of the playing board, if it can.
void flashPieceAt(GameManagerBoard& gm, int cell);

}  // namespace level
