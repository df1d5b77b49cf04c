// What the page can ask the game it runs (its tests, the browser's console): the script's reading
// commands, `print …` and `expect …`, answered from the game as it stands, without running a
// frame or touching anything. Input stays the page's own (touch, mouse, keys). On the desktop
// there is no page and this does nothing.
#pragma once

#include "platform/engine/engine.h"

namespace app {

// From now on the page may ask about `engine` (which outlives the page's questions).
void answerThePage(engine::Engine& engine);

}  // namespace app
