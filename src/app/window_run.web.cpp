// The browser's window loop: the page calls a frame each time it paints (requestAnimationFrame),
// so a still screen costs one engine frame a paint and nothing is drawn. runWindow never returns:
// the page keeps the game's objects (they stay where main left them) for as long as it is open.
#include <emscripten.h>

#include "app/window_loop.h"

namespace app {

namespace {

void paint(void* frames) {
  if (static_cast<WindowFrames*>(frames)->frame() == WindowFrames::Outcome::Closed) emscripten_cancel_main_loop();
}

}  // namespace

int runWindow(engine::Engine& engine, platform::Window& window, int, const FirstPresent& firstPresent,
              const FirstTapAnswered& firstTapAnswered) {
  auto* frames = new WindowFrames(engine, window, firstPresent, firstTapAnswered);  // lives as long as the page
  emscripten_set_main_loop_arg(paint, frames, 0, true);
  return 0;  // not reached
}

}  // namespace app
