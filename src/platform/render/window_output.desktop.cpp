// The desktop's output: SDL's software renderer on the window's own surface, plain memory the
// display server copies from (shared memory on X11), sent region by region. SDL makes the
// surface again when the window is resized.
#include "platform/render/window_output.h"

namespace platform {

struct WindowOutput::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Impl() {
    if (renderer) SDL_DestroyRenderer(renderer);
  }
};

WindowOutput::WindowOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowOutput::~WindowOutput() = default;

// A painter compositing on the desktop draws onto the window's own surface (Window::open).
bool WindowOutput::ownsPicture() { return false; }

std::unique_ptr<WindowOutput> WindowOutput::open(SDL_Window* window, bool, std::string& error) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  auto impl = std::make_unique<Impl>();
  impl->window = window;
  impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<WindowOutput>(new WindowOutput(std::move(impl)));
}

SDL_Renderer* WindowOutput::renderer() const { return impl_->renderer; }
SDL_Surface* WindowOutput::surface() const { return nullptr; }

Uint32 WindowOutput::format() const {
  const SDL_Surface* surface = SDL_GetWindowSurface(impl_->window);
  return surface ? surface->format->format : Uint32{SDL_PIXELFORMAT_RGB888};
}

SDL_Rect WindowOutput::place(int& windowWidth, int& windowHeight) const {
  windowWidth = windowHeight = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &windowWidth, &windowHeight);
  return {0, 0, windowWidth, windowHeight};
}

bool WindowOutput::follow() { return false; }

bool WindowOutput::send(const std::vector<PixelRect>& regions, std::string& error) {
  SDL_RenderFlush(impl_->renderer);
  std::vector<SDL_Rect> rects;
  rects.reserve(regions.size());
  for (const PixelRect& r : regions) rects.push_back({r.x, r.y, r.w, r.h});
  if (SDL_UpdateWindowSurfaceRects(impl_->window, rects.data(), static_cast<int>(rects.size())) == 0) return true;
  error = SDL_GetError();
  return false;
}

}  // namespace platform
