// The game scene's hint button, its glows over the ring and the arrow, and `print hint`.
#pragma once

#include "level/game_manager.h"
#include "platform/engine/world.h"

namespace scenes::game {

// Built after the boards and arrows (it places its glows by them) and the level's par (whose
// proven solutions it follows).
void buildHint(engine::World& e, level::GameManager& gm);

}  // namespace scenes::game
