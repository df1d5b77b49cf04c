// The tutorial overlay of the game scene: shade, speech panel, guide character and pointers,
// wired to GameManager.
#pragma once

#include "level/game_manager.h"
#include "level/tutorial_layout.h"
#include "platform/engine/world.h"

namespace scenes::game {

namespace tutorialui {
inline constexpr float kTextSize = 0.26f;       // the speech text: every line of every step fits
inline constexpr unsigned kShade = 0x050812C0;  // dark, three quarters opaque
}  // namespace tutorialui

// Where the panel and the character stand at each step in this scene's layout; `tallPanel` is
// the panel's image for the three lines of the closing words.
level::TutorialLayout tutorialPlaces(engine::ImageId tallPanel = {});

// Builds the overlay `tutorial` (hidden until start-up shows it) with its shade on "TutorialShade"
// and the panel, text, character and pointers on "tutorial1", and sets the tutorial's fields of
// `gm`. Called by the game scene's builder after the boards and the level objects are wired, so
// the pointers can be aimed at the target board and the progress bar.
void buildTutorial(engine::World& e, level::GameManager& gm);

}  // namespace scenes::game
