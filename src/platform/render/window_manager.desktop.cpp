// The window manager's announcement on X, read through the display connection SDL opened. Xlib
// is looked up in the process (SDL has it loaded on X), so the game does not load it itself.
#include "platform/render/window_manager.h"

#include <SDL_syswm.h>

#include "platform/lazy_library.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

bool windowManaged(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  static LazyLibrary xlib("libX11.so.6", nullptr);
  auto* internAtom = xlib.function<decltype(XInternAtom)>("XInternAtom");
  auto* getProperty = xlib.function<decltype(XGetWindowProperty)>("XGetWindowProperty");
  auto* release = xlib.function<decltype(XFree)>("XFree");
  if (!internAtom || !getProperty || !release) return true;
  Display* display = info.info.x11.display;
  // The manager keeps a window of its own named in this property of the root window.
  const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const int got = getProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                              &count, &left, &data);
  const bool found = got == Success && data && count == 1;
  if (data) release(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

}  // namespace platform
