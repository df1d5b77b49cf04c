// Whether a window manager looks after the game's window.
#pragma once

#include <SDL.h>

namespace platform {

// On X a running window manager announces itself on the root window; without one, X keeps a
// window exactly where and as big as it is told, and nobody answers a request for fullscreen
// (while SDL takes the window as the display's size all the same). True wherever the question
// does not arise (other video drivers, the browser).
bool windowManaged(SDL_Window* window);

}  // namespace platform
