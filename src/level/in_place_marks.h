// Pieces in place: a quiet mark over each cell of the playing board whose piece is already the kind
// its target cell wants, so the player need not compare every cell with the small target board.
// It follows the board when a turn lands and stays off while a ring is moving.
#pragma once

#include <array>
#include <cstdint>

#include "board/cells.h"
#include "level/game_manager_board.h"
#include "platform/engine/component.h"

namespace level {

class InPlaceMarks : public engine::Component {
 public:
  GameManagerBoard* gameManager = nullptr;
  std::array<engine::GameObject*, board::kCells> mark{};  // one a cell, hidden

  void onFrame(float dt) override;

  // One bit a cell: a target cell whose piece is of the kind it wants.
  static std::uint32_t inPlace(const GameManagerBoard& gm);

 private:
  std::uint32_t shown_ = 0;
};

}  // namespace level
