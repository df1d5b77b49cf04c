// The browser's output. SDL's own presentation in a browser draws a surface of the page's size in
// CSS pixels and puts all of it at the canvas's top-left every frame, so above a pixel ratio of 1
// the game would cover only part of the canvas (or be scaled up, blurred). Instead the game draws
// into a picture the size of the canvas's backing store (the page's size times its pixel ratio,
// which SDL keeps the canvas at), so it is sharp at ratios 2 and 3, and each region drawn goes
// onto the canvas by itself (putImageData): a frame costs what changed in it.
#include "platform/render/window_output.h"

#include <emscripten.h>

#include <algorithm>

namespace platform {

namespace {

// clang-format off
EM_JS(void, canvasPixelSize, (int* width, int* height), {
  var canvas = Module['canvas'];
  HEAP32[width >> 2] = canvas ? canvas.width : 0;
  HEAP32[height >> 2] = canvas ? canvas.height : 0;
});

// Puts R, G, B, A pixels at (x, y) of the canvas. The game's memory is shared between its threads
// and an ImageData holds memory of its own, so the region is copied into one.
EM_JS(int, putRegion, (const unsigned char* pixels, int x, int y, int width, int height), {
  var canvas = Module['canvas'];
  if (!canvas) return 0;
  var context = Module['hexspinContext'];
  if (!context || context.canvas !== canvas) {
    context = canvas.getContext('2d', {alpha: false});
    Module['hexspinContext'] = context;
  }
  if (!context) return 0;
  var image = new ImageData(width, height);
  image.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
  context.putImageData(image, x, y);
  return 1;
});
// clang-format on

// The picture's pixels: R, G, B and an unused byte in memory, read back as R, G, B, A with A
// opaque (an opaque canvas darkens what is put on it with less).
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_BGR888;
constexpr Uint32 kCanvasFormat = SDL_PIXELFORMAT_ABGR8888;
// The most a region is read out in one piece, in bytes.
constexpr int kBandBytes = 512 * 1024;

}  // namespace

struct WindowOutput::Impl {
  SDL_Surface* base = nullptr;  // what the renderer stands on; the drawing goes to `picture`
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  int width = 0, height = 0;
  std::vector<unsigned char> region;

  // A picture at the canvas's size, made the renderer's target; `changed` when it is a new one.
  bool follow(bool& changed, std::string& error) {
    changed = false;
    int w = 0, h = 0;
    canvasPixelSize(&w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (picture && w == width && h == height) return true;
    SDL_Texture* next = SDL_CreateTexture(renderer, kPictureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!next || SDL_SetRenderTarget(renderer, next) != 0) {
      error = SDL_GetError();
      if (next) SDL_DestroyTexture(next);
      return false;
    }
    if (picture) SDL_DestroyTexture(picture);
    picture = next;
    width = w;
    height = h;
    changed = true;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
  }

  ~Impl() {
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (base) SDL_FreeSurface(base);
  }
};

WindowOutput::WindowOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowOutput::~WindowOutput() = default;

std::unique_ptr<WindowOutput> WindowOutput::open(SDL_Window*, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->base = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, kPictureFormat);
  if (impl->base) impl->renderer = SDL_CreateSoftwareRenderer(impl->base);
  bool changed = false;
  if (!impl->renderer || !impl->follow(changed, error)) {
    if (error.empty()) error = SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<WindowOutput>(new WindowOutput(std::move(impl)));
}

SDL_Renderer* WindowOutput::renderer() const { return impl_->renderer; }
Uint32 WindowOutput::format() const { return kPictureFormat; }

bool WindowOutput::follow() {
  bool changed = false;
  std::string error;
  // A picture that cannot be made at the new size leaves the old one, drawn whole again.
  return !impl_->follow(changed, error) || changed;
}

bool WindowOutput::send(const std::vector<PixelRect>& regions, std::string& error) {
  for (const PixelRect& r : regions) {
    const SDL_Rect rect{r.x, r.y, std::min(r.w, impl_->width - r.x), std::min(r.h, impl_->height - r.y)};
    if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0) continue;
    // A few rows at a time, so a whole picture sent at once (the first frame, a new size) needs no
    // third copy of it in memory: at ratio 3 that would be another 12 MB the game keeps for good.
    const int rows = std::max(1, std::min(rect.h, kBandBytes / (rect.w * 4)));
    impl_->region.resize(static_cast<std::size_t>(rect.w) * rows * 4);
    for (int y = rect.y; y < rect.y + rect.h; y += rows) {
      const SDL_Rect band{rect.x, y, rect.w, std::min(rows, rect.y + rect.h - y)};
      if (SDL_RenderReadPixels(impl_->renderer, &band, kCanvasFormat, impl_->region.data(), band.w * 4) != 0) {
        error = SDL_GetError();
        return false;
      }
      if (!putRegion(impl_->region.data(), band.x, band.y, band.w, band.h)) {
        error = "the canvas could not be drawn on";
        return false;
      }
    }
  }
  return true;
}

}  // namespace platform
