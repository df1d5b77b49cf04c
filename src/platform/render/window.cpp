// The SDL2 window: creation sized to the desktop, presenting, and mouse and touch events.
#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/render/painter.h"
#include "platform/render/window_manager.h"
#include "platform/render/window_output.h"

namespace platform {

namespace {

#if defined(__linux__)
bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
#endif

// The reference 720x1280 when the desktop has room for it, else scaled down to fit.
void chooseSize(int& w, int& h) {
  w = engine::kScreenWidth;
  h = engine::kScreenHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) {
    w = 450;
    h = 800;
    return;
  }
  if (usable.w >= w && usable.h >= h) return;
  // The tighter side decides, with a tenth left free. A usable area of 1366x728 gives min(1.71,
  // 0.512), so h becomes 655 and w 368.
  const float scale = std::min(usable.w * 0.9f / w, usable.h * 0.9f / h);
  h = std::max(480, static_cast<int>(h * scale));
  // The width follows from the final height, so the 9:16 shape holds also when the floor of 480
  // applies (270x480).
  w = h * 9 / 16;
}

// Window titles are UTF-8 ("hexspin — Planet 2"); X converts them through the character
// locale, and a program starts in "C", where the dash cannot be written and the title is dropped.
void useUtf8Characters() {
  // Only the character category changes; numbers keep the "C" format, with a point for decimals.
  const char* now = std::setlocale(LC_CTYPE, "");
  const std::string name = now ? now : "";
  if (name.find("UTF-8") != std::string::npos || name.find("utf8") != std::string::npos) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, now ? now : "C");
}

}  // namespace

struct Window::Impl {
  Log* log = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;      // the output's when it has one
  std::unique_ptr<WindowOutput> output;  // drawing in software: where its picture goes
  std::unique_ptr<Painter> painter;
  engine::DrawList last;  // drawing the whole window every frame: the last list drawn
  std::vector<SDL_Event> pending;
  std::optional<SDL_FingerID> finger;  // the one finger that drives the pointer
  bool vsync = false;
  bool onSurface = false;  // the software renderer on the window's own surface: partial presents
  bool surfaceFailureLogged = false;
  bool videoStarted = false;
  WindowPlace windowed;  // the place to go back to from fullscreen

  bool isFullscreen = false;  // as asked: the flags lag behind on some window managers

  // Where the window is, as SDL_CreateWindow and SDL_SetWindowPosition take it: a window manager
  // puts its frame's corner there, while SDL_GetWindowPosition gives the inside's corner, below
  // the title bar and inside the border. Taken back as it came, the window would creep down and
  // right by the frame at every launch.
  WindowPlace windowPlace() const {
    WindowPlace p;
    SDL_GetWindowPosition(window, &p.x, &p.y);
    SDL_GetWindowSize(window, &p.width, &p.height);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
      p.x -= left;
      p.y -= top;
    }
    return p;
  }

  void toggleFullscreen() {
    if (!isFullscreen) windowed = windowPlace();
    isFullscreen = !isFullscreen;
    if (byHand || (isFullscreen && !windowManaged(window))) {
      fullscreenByHand();
      return;
    }
    if (SDL_SetWindowFullscreen(window, isFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      log->write(std::string("window: fullscreen could not be switched (") + SDL_GetError() + ")");
      isFullscreen = !isFullscreen;
      return;
    }
    // Back from fullscreen the window takes its old place again, also where no manager restores it.
    if (!isFullscreen) {
      SDL_SetWindowSize(window, windowed.width, windowed.height);
      SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
  }

  // With no window manager nobody answers a request for fullscreen, and SDL would take the window
  // as the display's size while it stays as it was (the picture for the whole display drawn into
  // the small window). There the window itself goes borderless over the whole display, and back.
  bool byHand = false;  // fullscreen now, made by hand
  void fullscreenByHand() {
    if (isFullscreen) {
      SDL_Rect display{};
      const int index = std::max(SDL_GetWindowDisplayIndex(window), 0);
      if (SDL_GetDisplayBounds(index, &display) != 0 || display.w <= 0 || display.h <= 0) {
        log->write(std::string("window: fullscreen could not be switched (") + SDL_GetError() + ")");
        isFullscreen = false;
        return;
      }
      byHand = true;
      SDL_SetWindowBordered(window, SDL_FALSE);
      SDL_SetWindowPosition(window, display.x, display.y);
      SDL_SetWindowSize(window, display.w, display.h);
    } else {
      byHand = false;
      SDL_SetWindowBordered(window, SDL_TRUE);
      SDL_SetWindowSize(window, windowed.width, windowed.height);
      SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
    if (painter) outputLost();
  }

  // Sends the regions drawn to the screen (drawing in software; otherwise presents).
  void present(const std::vector<PixelRect>& regions) {
    if (!onSurface) {
      SDL_RenderPresent(renderer);
      return;
    }
    if (regions.empty()) return;
    std::string error;
    if (output) {
      if (output->send(regions, error)) return;
    } else {
      std::vector<SDL_Rect> rects;
      rects.reserve(regions.size());
      for (const PixelRect& r : regions) rects.push_back({r.x, r.y, r.w, r.h});
      if (SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) == 0) return;
      error = SDL_GetError();
    }
    // The surface went (a resize between the drawing and the send): draw it all next time.
    if (!surfaceFailureLogged) log->write("render: the window's surface could not be updated (" + error + ")");
    surfaceFailureLogged = true;
    outputLost();
  }

  ~Impl() {
    painter.reset();
    if (output)
      output.reset();
    else if (renderer)
      SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The output's size in pixels.
  void outputSize(int& ow, int& oh) const {
    if (renderer) {
      SDL_GetRendererOutputSize(renderer, &ow, &oh);
    } else if (const SDL_Surface* s = SDL_GetWindowSurface(window)) {
      ow = s->w;
      oh = s->h;
    }
  }

  // The output has gone stale: drawn whole next time, on the surface the window has by then.
  void outputLost() {
    painter->outputLost();
    if (!renderer) painter->setTarget(nullptr);
  }

  // Where the drawing lies on the window's pixels (x, y, width, height), and how many the window
  // has: the whole of them, but in a browser, where the picture is the canvas's 9:16 part.
  SDL_Rect drawingPlace(int& allWidth, int& allHeight) const {
    if (output) return output->place(allWidth, allHeight);
    allWidth = allHeight = 1;
    outputSize(allWidth, allHeight);
    return {0, 0, allWidth, allHeight};
  }

  // Window points to window pixels, to the drawing's, to reference pixels.
  engine::Vec2 fromWindow(float x, float y) const {
    int ww = 1, wh = 1, aw = 1, ah = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    const SDL_Rect at = drawingPlace(aw, ah);
    const float sx = static_cast<float>(aw) / std::max(ww, 1), sy = static_cast<float>(ah) / std::max(wh, 1);
    return Letterbox::fit(at.w, at.h).toReference({x * sx - at.x, y * sy - at.y});
  }
  // A finger's place comes as a part of the window's width and height.
  engine::Vec2 fromTouch(float nx, float ny) const {
    int aw = 1, ah = 1;
    const SDL_Rect at = drawingPlace(aw, ah);
    return Letterbox::fit(at.w, at.h).toReference({nx * aw - at.x, ny * ah - at.y});
  }

  void translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    switch (e.type) {
      case SDL_QUIT:
        out.push_back({K::Quit, {}, {}});
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
          // What the window showed is gone or stale: the next frame draws it whole.
          outputLost();
          out.push_back({K::Redraw, {}, {}});
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        painter->forgetTextures();
        out.push_back({K::Redraw, {}, {}});
        break;
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        const SDL_Keycode k = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
          toggleFullscreen();
          out.push_back({K::Redraw, {}, {}});
          break;
        }
        if (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) break;  // the desktop's shortcuts
        if (const char* name = SDL_GetKeyName(k); name && *name) out.push_back({K::Key, {}, name});
        break;
      }
      // Touches arrive twice, as fingers and as a synthesised mouse; only the fingers count.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          out.push_back(
              {K::PointerDown, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), {}});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          out.push_back(
              {K::PointerMove, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), {}});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          out.push_back({K::PointerUp, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), {}});
        break;
      case SDL_FINGERDOWN:
        if (!finger) {
          finger = e.tfinger.fingerId;
          out.push_back({K::PointerDown, fromTouch(e.tfinger.x, e.tfinger.y), {}});
        }
        break;
      case SDL_FINGERMOTION:
        if (finger && *finger == e.tfinger.fingerId)
          out.push_back({K::PointerMove, fromTouch(e.tfinger.x, e.tfinger.y), {}});
        break;
      case SDL_FINGERUP:
        if (finger && *finger == e.tfinger.fingerId) {
          finger.reset();
          out.push_back({K::PointerUp, fromTouch(e.tfinger.x, e.tfinger.y), {}});
        }
        break;
      default:
        break;
    }
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because the unique_ptr needs its full type to delete it.
Window::~Window() = default;

bool Window::displayAvailable() {
#if defined(__linux__)
  // SDL_VIDEODRIVER counts too, as it can name a driver that needs no display server, such as
  // "dummy".
  return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER");
#else
  return true;
#endif
}

// Whether most of a remembered place lies on one of the displays now attached.
static bool onADisplay(const WindowPlace& p) {
  if (p.width < 180 || p.height < 320) return false;
  const int displays = SDL_GetNumVideoDisplays();
  for (int d = 0; d < displays; ++d) {
    SDL_Rect bounds, overlap;
    const SDL_Rect r{p.x, p.y, p.width, p.height};
    if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&bounds, &r, &overlap) &&
        overlap.w * 2 >= std::min(r.w, bounds.w) && overlap.h * 2 >= std::min(r.h, bounds.h))
      return true;
  }
  return false;
}

Result<std::unique_ptr<Window>> Window::open(engine::ImageBank& images, Log& log, const std::string& title,
                                             const std::optional<WindowPlace>& place, Drawing drawing) {
  auto impl = std::make_unique<Impl>();
  impl->log = &log;
  useUtf8Characters();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("cannot start video: ") + SDL_GetError()};
  impl->videoStarted = true;
  // With a display named that no server answers, SDL falls back to drawing nowhere: that is no
  // window, unless someone asked for such a driver by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
      (asked == nullptr || std::string(asked) != driver)) {
    return Error{"the display could not be opened"};
  }
  int w = 0, h = 0, x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  chooseSize(w, h);
  const bool remembered = place && onADisplay(*place);
  if (remembered) {
    x = place->x;
    y = place->y;
    w = place->width;
    h = place->height;
  }
  impl->window = SDL_CreateWindow(title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl->window) return Error{std::string("cannot open a window: ") + SDL_GetError()};
  SDL_SetWindowMinimumSize(impl->window, 180, 320);
  impl->windowed = {x, y, w, h, false};
  if (remembered && place->fullscreen) impl->toggleFullscreen();
  if (drawing == Drawing::Software && Painter::compositesOnSurfaces() && !WindowOutput::ownsPicture()) {
    // The window's surface as plain memory the display server copies from (shared memory on X11),
    // composited onto directly: no renderer, no graphics driver started for the purpose.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Surface* surface = SDL_GetWindowSurface(impl->window)) {
      impl->onSurface = true;
      impl->painter = std::make_unique<Painter>(surface, images, log);
      return std::unique_ptr<Window>(new Window(std::move(impl)));
    }
    log.write(std::string("render: the window has no surface to draw on (") + SDL_GetError() +
              "), drawing with the graphics driver");
  } else if (drawing == Drawing::Software) {
    // SDL's software renderer on the window's output: its own surface on the desktop, a picture at
    // the canvas's pixels in a browser; not a texture of a graphics driver started for the purpose.
    // Compositing with pixman, the output is only a picture to draw onto (in a browser: the
    // canvas's 9:16 part at its own pixels).
    std::string error;
    impl->output = WindowOutput::open(impl->window, Painter::compositesOnSurfaces(), error);
    if (impl->output && impl->output->surface()) {
      impl->onSurface = true;
      impl->painter = std::make_unique<Painter>(impl->output->surface(), images, log);
      return std::unique_ptr<Window>(new Window(std::move(impl)));
    }
    if (impl->output) {
      impl->renderer = impl->output->renderer();
      impl->onSurface = true;
    } else {
      log.write("render: the window has no surface to draw on (" + error + "), drawing with the graphics driver");
    }
  }
  if (!impl->renderer) {
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->renderer) {
      log.write(std::string("render: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
      impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!impl->renderer) return Error{std::string("cannot make a renderer: ") + SDL_GetError()};
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl->renderer, &info) == 0) impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
  if (impl->output) {
    // The picture of still items in the output's own format (copied as it is), image textures
    // with their colours where the output has them and an alpha channel.
    const Uint32 format = impl->output->format();
    const bool bgr = format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888;
    impl->painter = std::make_unique<Painter>(
        impl->renderer, images, log, format, bgr ? Uint32{SDL_PIXELFORMAT_ABGR8888} : Uint32{SDL_PIXELFORMAT_ARGB8888});
  } else {
    impl->painter = std::make_unique<Painter>(impl->renderer, images, log);
  }
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::draw(const engine::DrawList& list) {
  if (impl_->output && !impl_->renderer) {
    // A picture of the output's own, composited onto: a new size is a new picture, drawn whole.
    if (impl_->output->follow()) impl_->painter->outputLost();
    impl_->painter->setTarget(impl_->output->surface());
    impl_->present(impl_->painter->paintChanges(list));
    return;
  }
  if (impl_->onSurface && !impl_->renderer) {
    SDL_Surface* surface = SDL_GetWindowSurface(impl_->window);
    if (!surface) return;
    impl_->painter->setTarget(surface);
    impl_->present(impl_->painter->paintChanges(list));
    return;
  }
  if (impl_->output) {
    // An output that took a new size (a turned phone, a resized page) shows nothing of the last
    // frame: this one is drawn whole.
    if (impl_->output->follow()) impl_->painter->outputLost();
    impl_->present(impl_->painter->paintChanges(list));
    return;
  }
  // Drawing the whole window every frame, a screenshot draws the last list again; on a surface
  // (above) the picture is kept, and the list need not be.
  impl_->last = list;
  impl_->painter->paint(list);
  SDL_RenderPresent(impl_->renderer);
}

Drawing Window::drawing() const { return impl_->onSurface ? Drawing::Software : Drawing::Gpu; }

bool Window::screenshot(const std::string& path, std::string* error) {
  // Drawing on its own surface, the window keeps the picture it shows: that is what is saved.
  if (impl_->onSurface) {
    if (impl_->renderer) SDL_RenderFlush(impl_->renderer);
    return impl_->painter->savePng(path, error);
  }
  impl_->painter->paint(impl_->last);
  const bool ok = impl_->painter->savePng(path, error);
  SDL_RenderPresent(impl_->renderer);
  return ok;
}

std::vector<InputEvent> Window::poll() {
  std::vector<InputEvent> out;
  // The waiting events arrived before those still in SDL's queue, so they go first and a press
  // stays ahead of its release.
  for (const SDL_Event& e : impl_->pending) impl_->translate(e, out);
  impl_->pending.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) impl_->translate(e, out);
  return out;
}

void Window::waitForEvent(double seconds) {
  // Negative times become 0, which checks the queue without sleeping; 0.0167 s rounds to 17 ms.
  const int ms = std::max(0, static_cast<int>(std::lround(seconds * 1000)));
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, ms)) impl_->pending.push_back(e);
}

void Window::wake() {
  SDL_Event e{};
  // A user event ends the wait but matches no case in translate(), so poll() reports nothing for
  // it.
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

bool Window::vsync() const { return impl_->vsync; }

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

void Window::setIcon(const engine::Pixmap& icon) {
  if (icon.width <= 0 || icon.height <= 0) return;
  // The surface borrows the icon's pixels, which is why freeing it leaves them alone. SDL takes a
  // non-const pointer, hence the cast; rows are packed at 4 bytes a pixel.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                                      icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  SDL_SetWindowIcon(impl_->window, s);
  SDL_FreeSurface(s);
}

void Window::toggleFullscreen() { impl_->toggleFullscreen(); }

WindowPlace Window::place() const {
  if (impl_->isFullscreen) {
    WindowPlace p = impl_->windowed;
    p.fullscreen = true;
    return p;
  }
  return impl_->windowPlace();
}

}  // namespace platform
