// The SDL2 window: creation sized to the desktop, presenting, and mouse and touch events.
#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/render/painter.h"

namespace platform {

namespace {

bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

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
  const float scale = std::min(usable.w * 0.9f / w, usable.h * 0.9f / h);
  h = std::max(480, static_cast<int>(h * scale));
  w = h * 9 / 16;
}

}  // namespace

struct Window::Impl {
  Log* log = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;
  engine::DrawList last;
  std::vector<SDL_Event> pending;
  std::optional<SDL_FingerID> finger;  // the one finger that drives the pointer
  bool vsync = false;
  bool videoStarted = false;

  ~Impl() {
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Window points to output pixels to reference pixels.
  engine::Vec2 fromWindow(float x, float y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const float sx = static_cast<float>(ow) / std::max(ww, 1), sy = static_cast<float>(oh) / std::max(wh, 1);
    return Letterbox::fit(ow, oh).toReference({x * sx, y * sy});
  }
  engine::Vec2 fromTouch(float nx, float ny) const {
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    return Letterbox::fit(ow, oh).toReference({nx * ow, ny * oh});
  }

  void translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    switch (e.type) {
      case SDL_QUIT:
        out.push_back({K::Quit, {}});
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
          out.push_back({K::Redraw, {}});
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        painter->forgetTextures();
        out.push_back({K::Redraw, {}});
        break;
      // Touches arrive twice, as fingers and as a synthesised mouse; only the fingers count.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          out.push_back({K::PointerDown, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          out.push_back({K::PointerMove, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          out.push_back({K::PointerUp, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
      case SDL_FINGERDOWN:
        if (!finger) {
          finger = e.tfinger.fingerId;
          out.push_back({K::PointerDown, fromTouch(e.tfinger.x, e.tfinger.y)});
        }
        break;
      case SDL_FINGERMOTION:
        if (finger && *finger == e.tfinger.fingerId)
          out.push_back({K::PointerMove, fromTouch(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERUP:
        if (finger && *finger == e.tfinger.fingerId) {
          finger.reset();
          out.push_back({K::PointerUp, fromTouch(e.tfinger.x, e.tfinger.y)});
        }
        break;
      default:
        break;
    }
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

bool Window::displayAvailable() {
#if defined(__linux__)
  return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER");
#else
  return true;
#endif
}

Result<std::unique_ptr<Window>> Window::open(engine::ImageBank& images, Log& log, const std::string& title) {
  auto impl = std::make_unique<Impl>();
  impl->log = &log;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("cannot start video: ") + SDL_GetError()};
  impl->videoStarted = true;
  int w = 0, h = 0;
  chooseSize(w, h);
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl->window) return Error{std::string("cannot open a window: ") + SDL_GetError()};
  SDL_SetWindowMinimumSize(impl->window, 180, 320);
  impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!impl->renderer) {
    log.write(std::string("render: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!impl->renderer) return Error{std::string("cannot make a renderer: ") + SDL_GetError()};
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl->renderer, &info) == 0) impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
  impl->painter = std::make_unique<Painter>(impl->renderer, images, log);
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::draw(const engine::DrawList& list) {
  impl_->last = list;
  impl_->painter->paint(list);
  SDL_RenderPresent(impl_->renderer);
}

bool Window::screenshot(const std::string& path, std::string* error) {
  impl_->painter->paint(impl_->last);
  const bool ok = impl_->painter->savePng(path, error);
  SDL_RenderPresent(impl_->renderer);
  return ok;
}

std::vector<InputEvent> Window::poll() {
  std::vector<InputEvent> out;
  for (const SDL_Event& e : impl_->pending) impl_->translate(e, out);
  impl_->pending.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) impl_->translate(e, out);
  return out;
}

void Window::waitForEvent(double seconds) {
  const int ms = std::max(0, static_cast<int>(std::lround(seconds * 1000)));
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, ms)) impl_->pending.push_back(e);
}

void Window::wake() {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

bool Window::vsync() const { return impl_->vsync; }

}  // namespace platform
