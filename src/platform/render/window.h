// The game's window: portrait 9:16, resizable and letterboxed, with mouse and touch input.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/draw_list.h"
#include "platform/engine/images.h"
#include "platform/engine/pixmap.h"
#include "platform/log.h"
#include "platform/result.h"

namespace platform {

// Input as the game sees it: pointer positions in pixels of the 720x1280 reference screen, keys
// by SDL's key name ("Escape", "Return", "Q", "Keypad 7").
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Key, Quit, Redraw } kind = Kind::Redraw;
  engine::Vec2 at;
  std::string key;
};

// Where the window stands on the desktop and how big it is (window coordinates, not pixels).
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
};

// How the window draws. Software: SDL's software renderer on the window's own surface, which
// keeps its pixels, so a frame draws and sends only the regions that changed (a ring turning,
// a piece shaking), at a cost that follows what moves rather than the window's size, and
// without starting a graphics driver. Gpu: SDL's accelerated renderer, vsynced, which draws the
// whole window every frame.
enum class Drawing { Software, Gpu };

class Window final : public engine::Renderer {
 public:
  // Whether there is a display to open a window on (an X or Wayland session, or a video driver
  // chosen by hand); without one, opening is not even tried.
  static bool displayAvailable();
  // Opens the window drawing as asked (Gpu falls back to software when no accelerated renderer
  // works, Software to Gpu when the window has no surface of its own).
  // The image bank and the log must outlive the window.
  // `place` (a remembered one) is used when it lies on a display; otherwise the window is
  // centred at the reference size, scaled down to fit.
  static Result<std::unique_ptr<Window>> open(engine::ImageBank& images, Log& log, const std::string& title = "hexspin",
                                              const std::optional<WindowPlace>& place = std::nullopt,
                                              Drawing drawing = Drawing::Software);
  ~Window() override;

  // Draws the list and presents it (drawing in software, just what changed since the last list).
  void draw(const engine::DrawList& list) override;
  // How it draws, as it came out.
  Drawing drawing() const;
  // Writes the window's picture (the last list drawn) as a PNG file.
  bool screenshot(const std::string& path, std::string* error = nullptr);
  // The events that arrived since the last call.
  std::vector<InputEvent> poll();
  // Sleeps until an event arrives or `seconds` have passed, whichever is first.
  void waitForEvent(double seconds);
  // Ends a waitForEvent now; safe from any thread.
  void wake();
  void setTitle(const std::string& title);
  void setIcon(const engine::Pixmap& icon);
  // Desktop fullscreen on and off (F11 and Alt+Enter do it too, inside poll()).
  void toggleFullscreen();
  // The window's place now; while fullscreen, the place it had before, marked fullscreen.
  WindowPlace place() const;
  // Whether presenting waits for the display's refresh (otherwise the caller paces frames).
  bool vsync() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
