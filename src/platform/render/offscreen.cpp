// The offscreen target: an RGB surface and SDL's software renderer, no video subsystem needed.
#include "platform/render/offscreen.h"

#include <SDL.h>

#include "platform/render/painter.h"

namespace platform {

// Draws without a display: Painter works on an SDL software renderer whose output is a surface in
// memory. open makes the surface, the renderer and the painter in that order, as each needs the
// one before, and returns either a complete object or an error. draw paints a list and presents
// it, after which screenshot and pixels read the result back.
struct Offscreen::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;

  ~Impl() {
    // The painter goes first, because its destructor destroys textures that belong to the
    // renderer.
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

Offscreen::Offscreen(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, as unique_ptr needs in order to delete it.
Offscreen::~Offscreen() = default;

Result<std::unique_ptr<Offscreen>> Offscreen::open(engine::ImageBank& images, Log& log, int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return Error{"offscreen: bad size " + std::to_string(width) + "x" + std::to_string(height)};
  auto impl = std::make_unique<Impl>();
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!impl->surface) return Error{std::string("offscreen: cannot make a surface: ") + SDL_GetError()};
  if (Painter::compositesOnSurfaces()) {
    impl->painter = std::make_unique<Painter>(impl->surface, images, log);
    return std::unique_ptr<Offscreen>(new Offscreen(std::move(impl)));
  }
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer) return Error{std::string("offscreen: cannot make a renderer: ") + SDL_GetError()};
  SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
  impl->painter = std::make_unique<Painter>(impl->renderer, images, log, SDL_PIXELFORMAT_RGBA32);
  return std::unique_ptr<Offscreen>(new Offscreen(std::move(impl)));
}

void Offscreen::draw(const engine::DrawList& list) {
  // The surface keeps its pixels: only what changed since the last list is drawn again.
  impl_->painter->paintChanges(list);
  if (impl_->renderer) SDL_RenderPresent(impl_->renderer);
}

bool Offscreen::screenshot(const std::string& path, std::string* error) const {
  // The surface is the picture (cleared opaque, so blending keeps it opaque): save it as it is.
  if (impl_->renderer) SDL_RenderFlush(impl_->renderer);
  return Painter::savePng(impl_->surface, path, error);
}

engine::Pixmap Offscreen::pixels() const { return impl_->painter->readPixels(); }

Painter& Offscreen::painter() { return *impl_->painter; }

}  // namespace platform
