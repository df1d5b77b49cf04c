// The browser's output. SDL's own presentation in a browser draws a surface of the page's size in
// CSS pixels and puts all of it at the canvas's top-left every frame, so above a pixel ratio of 1
// the game would cover only part of the canvas (or be scaled up, blurred). Instead the game draws
// into a picture at the canvas's own pixels (the page's size times its pixel ratio, which SDL keeps
// the canvas at), so it is sharp at ratios 2 and 3, and each region drawn goes onto the canvas by
// itself (putImageData): a frame costs what changed in it. The picture is only the 9:16 part of the
// canvas the game is letterboxed into; the bars beside it are the canvas's own black, never drawn.
// Where the game composites with pixman (as the desktop does), the picture is plain memory it draws
// onto and the regions go from it as they lie; otherwise it is a texture of SDL's software renderer,
// read out region by region.
#include "platform/render/window_output.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/render/letterbox.h"

namespace platform {

namespace {

// clang-format off
EM_JS(void, canvasPixelSize, (int* width, int* height), {
  var canvas = Module['canvas'];
  HEAP32[width >> 2] = canvas ? canvas.width : 0;
  HEAP32[height >> 2] = canvas ? canvas.height : 0;
});

// The canvas's 2D context, made once for the canvas it belongs to.
EM_JS(int, blackCanvas, (), {
  var canvas = Module['canvas'];
  if (!canvas) return 0;
  var context = canvas.getContext('2d', {alpha: false});
  if (!context) return 0;
  Module['hexspinContext'] = context;
  context.fillStyle = '#000';
  context.fillRect(0, 0, canvas.width, canvas.height);
  return 1;
});

// Puts R, G, B, A pixels at (x, y) of the canvas, rows `pitch` bytes apart. The game's memory is
// shared between its threads and an ImageData cannot stand on shared memory, so the region is
// copied into memory of the page's own: one buffer of `most` bytes kept for every put, an ImageData
// made over as much of it as the region needs (an ImageData of its own for each put came to
// megabytes of garbage a second).
EM_JS(int, putRegion, (const unsigned char* pixels, int pitch, int x, int y, int width, int height, int most), {
  var context = Module['hexspinContext'];
  if (!context || context.canvas !== Module['canvas']) return 0;
  var row = width * 4;
  var bytes = row * height;
  var buffer = Module['hexspinPutBuffer'];
  if (!buffer || buffer.byteLength < bytes) {
    buffer = new ArrayBuffer(Math.max(bytes, most));
    Module['hexspinPutBuffer'] = buffer;
  }
  var view = new Uint8ClampedArray(buffer, 0, bytes);
  if (pitch === row) {
    view.set(HEAPU8.subarray(pixels, pixels + bytes));
  } else {
    for (var y2 = 0; y2 < height; y2++) {
      var from = pixels + y2 * pitch;
      view.set(HEAPU8.subarray(from, from + row), y2 * row);
    }
  }
  context.putImageData(new ImageData(view, width, height), x, y);
  return 1;
});
// clang-format on

// The picture's pixels: R, G, B, A in memory, as an ImageData has them, so reading a region out is
// a plain copy. Everything drawn lands on an opaque black picture, so A stays opaque (an opaque
// canvas darkens what is put on it with less).
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_ABGR8888;
// The most a region is read out in one piece, in bytes.
constexpr int kBandBytes = 512 * 1024;

}  // namespace

struct WindowOutput::Impl {
  bool composite = false;         // a painter composites onto `pixels`; no renderer
  SDL_Surface* pixels = nullptr;  // the picture, composited onto
  SDL_Surface* base = nullptr;    // what the renderer stands on; its drawing goes to `picture`
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  int canvasWidth = 0, canvasHeight = 0;  // the canvas's pixels
  SDL_Rect place{0, 0, 0, 0};             // the picture's place on them
  std::vector<unsigned char> region;

  // A picture for the canvas's 9:16 part, made the renderer's target; `changed` when it is a new one.
  bool follow(bool& changed, std::string& error) {
    changed = false;
    int w = 0, h = 0;
    canvasPixelSize(&w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    if ((picture || pixels) && w == canvasWidth && h == canvasHeight) return true;
    const Letterbox box = Letterbox::fit(w, h);
    SDL_Rect at{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                static_cast<int>(std::lround(box.width)), static_cast<int>(std::lround(box.height))};
    at.w = std::clamp(at.w, 1, w);
    at.h = std::clamp(at.h, 1, h);
    at.x = std::clamp(at.x, 0, w - at.w);
    at.y = std::clamp(at.y, 0, h - at.h);
    if (composite) {
      SDL_Surface* next = SDL_CreateRGBSurfaceWithFormat(0, at.w, at.h, 32, kPictureFormat);
      if (!next) {
        error = SDL_GetError();
        return false;
      }
      SDL_FillRect(next, nullptr, SDL_MapRGBA(next->format, 0, 0, 0, 255));
      if (pixels) SDL_FreeSurface(pixels);
      pixels = next;
    } else {
      SDL_Texture* next = SDL_CreateTexture(renderer, kPictureFormat, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
      if (!next || SDL_SetRenderTarget(renderer, next) != 0) {
        error = SDL_GetError();
        if (next) SDL_DestroyTexture(next);
        return false;
      }
      if (picture) SDL_DestroyTexture(picture);
      picture = next;
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
    }
    canvasWidth = w;
    canvasHeight = h;
    place = at;
    changed = true;
    // A canvas of a new size starts blank: its bars are made black here, once.
    blackCanvas();
    return true;
  }

  ~Impl() {
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (base) SDL_FreeSurface(base);
    if (pixels) SDL_FreeSurface(pixels);
  }
};

WindowOutput::WindowOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WindowOutput::~WindowOutput() = default;

bool WindowOutput::ownsPicture() { return true; }

std::unique_ptr<WindowOutput> WindowOutput::open(SDL_Window*, bool composite, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->composite = composite;
  if (!composite) {
    impl->base = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, kPictureFormat);
    if (impl->base) impl->renderer = SDL_CreateSoftwareRenderer(impl->base);
  }
  bool changed = false;
  if ((!composite && !impl->renderer) || !impl->follow(changed, error)) {
    if (error.empty()) error = SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<WindowOutput>(new WindowOutput(std::move(impl)));
}

SDL_Renderer* WindowOutput::renderer() const { return impl_->renderer; }
SDL_Surface* WindowOutput::surface() const { return impl_->pixels; }
Uint32 WindowOutput::format() const { return kPictureFormat; }

SDL_Rect WindowOutput::place(int& windowWidth, int& windowHeight) const {
  windowWidth = impl_->canvasWidth;
  windowHeight = impl_->canvasHeight;
  return impl_->place;
}

bool WindowOutput::follow() {
  bool changed = false;
  std::string error;
  // A picture that cannot be made at the new size leaves the old one, drawn whole again.
  return !impl_->follow(changed, error) || changed;
}

bool WindowOutput::send(const std::vector<PixelRect>& regions, std::string& error) {
  const SDL_Rect& place = impl_->place;
  for (const PixelRect& r : regions) {
    const SDL_Rect rect{r.x, r.y, std::min(r.w, place.w - r.x), std::min(r.h, place.h - r.y)};
    if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0) continue;
    // A few rows at a time, so a whole picture sent at once (the first frame, a new size) needs no
    // third copy of it in memory (at ratio 3 that would be another 10 MB the game keeps for good),
    // nor a page's buffer of its size.
    const int rows = std::max(1, std::min(rect.h, kBandBytes / (rect.w * 4)));
    if (!impl_->pixels) impl_->region.resize(static_cast<std::size_t>(rect.w) * rows * 4);
    for (int y = rect.y; y < rect.y + rect.h; y += rows) {
      const SDL_Rect band{rect.x, y, rect.w, std::min(rows, rect.y + rect.h - y)};
      const unsigned char* from = impl_->region.data();
      int pitch = band.w * 4;
      if (const SDL_Surface* p = impl_->pixels) {
        // Composited: the band goes from the picture as it lies.
        pitch = p->pitch;
        from = static_cast<const unsigned char*>(p->pixels) + static_cast<std::size_t>(band.y) * pitch + band.x * 4;
      } else if (SDL_RenderReadPixels(impl_->renderer, &band, kPictureFormat, impl_->region.data(), pitch) != 0) {
        error = SDL_GetError();
        return false;
      }
      if (!putRegion(from, pitch, place.x + band.x, place.y + band.y, band.w, band.h, kBandBytes)) {
        error = "the canvas could not be drawn on";
        return false;
      }
    }
  }
  return true;
}

}  // namespace platform
