// The tap handler of an inner cell (the objects rotate4 ... rotate14): turns that cell's ring.
#pragma once

#include "platform/engine/component.h"

namespace board {

class GameManagerBoard;

// One class serves the seven handlers: each is made with its inner cell, and a tap passes the
// ring of that cell to GameManager.rotate unconditionally; rotate decides whether it is taken.
class RotateRing : public engine::Component {
 public:
  explicit RotateRing(int innerCell) : cell(innerCell) {}

  GameManagerBoard* gameManager = nullptr;
  const int cell;

  void onTap() override;
};

}  // namespace board
