// The keyboard: what each key does on the current screen, as a tap on the same button.
#pragma once

#include <string>

#include "platform/engine/fwd.h"

namespace scenes {

// The engine's key handler (registerAll installs it). A key taps a shown button through the
// engine's hit test, exactly as a finger on that button would, so it meets the same locks:
//   Escape              closes the platform's screen or a panel, pauses a level, else goes back;
//   Return, Space       press the main button of the open panel (the menu's Play, the map's level,
//                       a finished planet's Next planet, the lose panel's Retry);
//   Left/Q, Right/E     choose the turning direction; on the menu, page the pager;
//   L                   the pause menu's Level map (leaves the level);
//   S, I                the menu's Scores and Sign in;
//   R T / D F G / C V   the seven inner cells, in the board's shape (also Keypad 7 9 / 4 5 6 / 1 3);
//   H                   the hint;
//   M                   the sound switch (the pause menu's music switch, wherever it is).
void pressKey(engine::Engine& e, const std::string& key);

// The key of each inner cell ("R" for cell 4), for the how-to page; "" for any other cell.
const char* cellKey(int cell);

}  // namespace scenes
