// Where a window's drawing with SDL's software renderer lands, and how the regions drawn reach
// the screen. On the desktop that is the window's own surface, sent region by region; in a
// browser it is a picture at the canvas's own pixels (the page's size times its pixel ratio) of
// the part the game is letterboxed into, whose regions the page puts onto the canvas one by one.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/damage.h"

namespace platform {

class WindowOutput {
 public:
  // The software renderer on the window's output; nullptr (with why in `error`) when the window
  // has none to give.
  static std::unique_ptr<WindowOutput> open(SDL_Window* window, std::string& error);
  ~WindowOutput();
  WindowOutput(const WindowOutput&) = delete;
  WindowOutput& operator=(const WindowOutput&) = delete;

  SDL_Renderer* renderer() const;  // owned by the output
  Uint32 format() const;           // the output's pixel format
  // Where the output's pixels lie on the window's, and how many the window has: on the desktop the
  // output is all of them; in a browser it is the 9:16 part of the canvas the game is letterboxed
  // into, the bars left to the canvas.
  SDL_Rect place(int& windowWidth, int& windowHeight) const;
  // Before a frame is drawn: the output takes the size the window's pixels have now. True when
  // that changed it, and what it showed must be drawn again whole.
  bool follow();
  // Sends the regions drawn; false (with why) when they could not go, and the next frame must
  // draw it all.
  bool send(const std::vector<PixelRect>& regions, std::string& error);

 private:
  struct Impl;
  explicit WindowOutput(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
