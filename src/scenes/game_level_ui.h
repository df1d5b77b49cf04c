// The level-play half of the game scene: theme, heads-up labels, progress bar, flying point,
// outcome panels, pause menu, music and the loading overlay, wired to the scene's GameManager.
#pragma once

#include "level/game_manager.h"
#include "platform/engine/world.h"

namespace scenes {

// Where the level-play objects sit, in world units (y up, origin at the centre).
namespace levelui {
inline constexpr float kHudY = 4.2f;        // the row of pause button, points and lives
inline constexpr float kBarY = 3.4f;        // the progress bar
inline constexpr float kPanelWidth = 4.9f;  // the outcome and pause panels
}  // namespace levelui

// Builds every level-play object and sets the GameManager's references to them. Called by the
// game scene's builder after the boards have been built and wired.
void buildLevelUi(engine::World& e, level::GameManager& gm);

}  // namespace scenes
