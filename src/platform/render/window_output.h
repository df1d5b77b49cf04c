// Where a window's drawing in software lands (SDL's software renderer, or a picture a painter
// composites onto), and how the regions drawn reach the screen. On the desktop that is the
// window's own surface, sent region by region; in a browser it is a picture at the canvas's own
// pixels (the page's size times its pixel ratio) of the part the game is letterboxed into, whose
// regions the page puts onto the canvas one by one.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/damage.h"

namespace platform {

class WindowOutput {
 public:
  ~WindowOutput();
  WindowOutput(const WindowOutput&) = delete;
  WindowOutput& operator=(const WindowOutput&) = delete;

  // Whether the output holds a picture of its own rather than the window's surface: in a browser
  // the window's surface is SDL's presentation at CSS pixels, never drawn on.
  static bool ownsPicture();
  // The software renderer on the window's output; nullptr (with why in `error`) when the window
  // has none to give. With `composite`, the output is only a picture for a painter compositing
  // onto it (surface()), and has no renderer.
  static std::unique_ptr<WindowOutput> open(SDL_Window* window, bool composite, std::string& error);
  SDL_Renderer* renderer() const;  // owned by the output; nullptr when it is composited onto
  // The picture as plain memory when it is composited onto, else nullptr. It may be another one
  // after follow() said the size changed.
  SDL_Surface* surface() const;
  Uint32 format() const;  // the output's pixel format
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
