// The game scene's two boards: pieces, cells, platforms, ring tap areas, direction arrows and the
// move counter, wired to the board half of GameManager.
#pragma once

#include "level/game_manager_board.h"
#include "platform/engine/world.h"

namespace scenes::game {

// Where the boards sit, in world units (y up, origin at the centre of the 5.625 x 10 screen). The
// sizes of their images are the catalogue's (art/catalogue.h).
namespace layout {
inline constexpr float kCellSpacing = 0.86f;   // centre to centre of neighbouring cells in a row
inline constexpr float kRowSpacing = 0.7448f;  // kCellSpacing x sqrt(3) / 2
inline constexpr float kPlayBoardY = -1.3f;    // centre of the playing board
inline constexpr float kTargetBoardY = 2.15f;  // centre of the target board
inline constexpr float kTargetScale = 0.45f;   // the target board is the playing board at this size
inline constexpr float kArrowY = -4.25f;
inline constexpr float kArrowX = 1.45f;
inline constexpr float kMovesPanelX = -2.0f;  // the move counter, left of the target board
inline constexpr float kMovesPanelWidth = 0.95f;
inline constexpr float kMovesPanelHeight = 1.1f;
}  // namespace layout

// The tags of the eight target kinds, in the order of gems (each has its own colour and shape).
inline constexpr const char* kGemTags[] = {"circle",   "triangle", "square", "diamond",
                                           "pentagon", "star",     "heart",  "cross"};

// Builds both boards under the groups NPCsObject and PatternObject, the arrows and the move
// counter, fills gems and relleno and the ring-turn sound, sets every board field of `gm`, and
// adds the script printers "board" and "pattern". The scene's planet theme is taken from the
// stored "currentPlanetPattern". Objects are named as docs/scenes.md lists them.
void buildBoards(engine::World& e, level::GameManagerBoard& gm);

}  // namespace scenes::game
