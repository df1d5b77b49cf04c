// The tutorial overlay of the game scene: shade, speech panel, guide character and pointers,
// wired to GameManager.
#pragma once

#include "level/game_manager.h"
#include "level/tutorial_layout.h"
#include "platform/engine/engine.h"

namespace scenes::game {

namespace tutorialui {
inline constexpr float kTextSize = 0.28f;    // the speech text: every line of every step fits
inline constexpr float kPanelWidth = 3.8f;   // the speech panel
inline constexpr float kPanelHeight = 1.35f;
inline constexpr float kAlienSize = 1.05f;   // the guide character
inline constexpr float kPointerSize = 0.7f;  // tutorialArrowPattern, tutorialArrowPB, tutorialArrowRotate
inline constexpr unsigned kShade = 0x050812C0;  // dark, three quarters opaque
}  // namespace tutorialui

// Where the panel and the character stand at each step in this scene's layout.
level::TutorialLayout tutorialPlaces();

// Builds the overlay `tutorial` (hidden until start-up shows it) with its shade on "TutorialShade"
// and the panel, text, character and pointers on "tutorial1", and sets the tutorial's fields of
// `gm`. Called by the game scene's builder after the boards and the level objects are wired, so
// the pointers can be aimed at the target board and the progress bar.
void buildTutorial(engine::Engine& e, level::GameManager& gm);

}  // namespace scenes::game
