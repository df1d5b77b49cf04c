// In a browser the page looks after the canvas.
#include "platform/render/window_manager.h"

namespace platform {

bool windowManaged(SDL_Window*) { return true; }

}  // namespace platform
