// The game scene's hint button, its glows over the ring and the arrow, and `print hint`.
#pragma once

#include "level/game_manager_board.h"
#include "platform/engine/world.h"

namespace scenes::game {

// Built after the boards and arrows (it places its glows by them).
void buildHint(engine::World& e, level::GameManagerBoard& gm);

}  // namespace scenes::game
