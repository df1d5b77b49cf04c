// The shared drawing of the window and the offscreen surface.
#include "platform/render/painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <utility>

#ifdef HEXSPIN_PIXMAN
#include <pixman.h>
#endif

namespace platform {

namespace {

// Straight alpha filtered linearly bleeds the colour of transparent pixels into edges. Giving each
// transparent pixel the average colour of its visible neighbours keeps edges clean. Only visible
// neighbours are read, and only transparent pixels written, so it works in place.
void bleedEdges(engine::Pixmap& p) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      std::uint8_t* px = p.at(x, y);
      if (px[3] != 0) continue;
      int r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
          const std::uint8_t* q = p.at(nx, ny);
          if (q[3] == 0) continue;
          r += q[0];
          g += q[1];
          b += q[2];
          ++n;
        }
      // Without a visible neighbour the colour stays as it is. Otherwise it becomes the plain
      // average: neighbours with red 200 and 100 give 150, while alpha stays 0.
      if (n == 0) continue;
      px[0] = static_cast<std::uint8_t>(r / n);
      px[1] = static_cast<std::uint8_t>(g / n);
      px[2] = static_cast<std::uint8_t>(b / n);
    }
}

// Straight R, G, B, A bytes to premultiplied pixels in the output's order, in place.
void premultiply(std::uint32_t* pixels, std::size_t n, bool redFirst) {
  for (std::size_t i = 0; i < n; ++i) {
    const auto* ch = reinterpret_cast<const std::uint8_t*>(pixels + i);
    const std::uint32_t a = ch[3];
    const auto mul = [a](std::uint32_t x) { return (x * a + 127) / 255; };
    const std::uint32_t r = mul(ch[0]), g = mul(ch[1]), b = mul(ch[2]);
    pixels[i] = redFirst ? (a << 24) | (b << 16) | (g << 8) | r : (a << 24) | (r << 16) | (g << 8) | b;
  }
}

// Keys of the kept stretched images: image id, width, height, and whether straight (for turning).
constexpr std::uint64_t kStraightKey = std::uint64_t{1} << 63;
std::uint64_t stretchKey(int id, int w, int h, bool straight) {
  return (straight ? kStraightKey : 0) | (static_cast<std::uint64_t>(id) << 32) |
         (static_cast<std::uint64_t>(w & 0xFFFF) << 16) | static_cast<std::uint64_t>(h & 0xFFFF);
}

// Clamped before the cast, which would wrap: 1.2 * 255 is 306 and would come out as 50.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

Painter::Painter(SDL_Renderer* renderer, engine::ImageBank& images, Log& log, Uint32 pictureFormat,
                 Uint32 textureFormat)
    : renderer_(renderer),
      images_(images),
      log_(log),
      text_(renderer, log),
      pictureFormat_(pictureFormat),
      textureFormat_(textureFormat) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

Painter::Painter(SDL_Surface* target, engine::ImageBank& images, Log& log)
    : renderer_(nullptr),
      images_(images),
      log_(log),
      text_(nullptr, log),
      pictureFormat_(target ? target->format->format : Uint32{SDL_PIXELFORMAT_RGBA32}),
      textureFormat_(pictureFormat_) {
  software_ = true;
  setTarget(target);
}

Painter::~Painter() {
  forgetTextures();
  releaseSurfaceImages();
}

bool Painter::compositesOnSurfaces() {
#ifdef HEXSPIN_PIXMAN
  return true;
#else
  return false;
#endif
}

void Painter::dropStretched(bool all) {
  // Those of images still on the screen stay: the picture of still items is made again often
  // while rings turn, and its scaled items would be scaled again each time.
  const auto onScreen = [&](std::uint64_t key) {
    const auto id = static_cast<std::size_t>((key & ~kStraightKey) >> 32);
    return id < shownAt_.size() && shownAt_[id] == paints_;
  };
  for (auto it = stretched_.begin(); it != stretched_.end();) {
    if (all || (it->second.usedAt < paints_ && !onScreen(it->first))) {
#ifdef HEXSPIN_PIXMAN
      if (it->second.image) pixman_image_unref(it->second.image);
#endif
      it = stretched_.erase(it);
    } else {
      ++it;
    }
  }
}

void Painter::dropCuts(bool all) {
  for (auto it = cuts_.begin(); it != cuts_.end();) {
    if (all || it->second.usedAt < paints_) {
#ifdef HEXSPIN_PIXMAN
      if (it->second.image) pixman_image_unref(it->second.image);
#endif
      it = cuts_.erase(it);
    } else {
      ++it;
    }
  }
}

void Painter::releaseSurfaceImages() {
  dropStretched(true);
  dropCuts(true);
  straight_.clear();
#ifdef HEXSPIN_PIXMAN
  if (output_) pixman_image_unref(output_);
  if (stillImage_) pixman_image_unref(stillImage_);
#endif
  output_ = dest_ = stillImage_ = nullptr;
  stillPixels_ = {};
  stillWidth_ = stillHeight_ = 0;
}

void Painter::setTarget(SDL_Surface* target) {
#ifdef HEXSPIN_PIXMAN
  // A window's surface made again after a resize may come back at the same address: the pixels
  // and the size tell.
  if (target == target_ && output_ && target && pixman_image_get_data(output_) == target->pixels &&
      pixman_image_get_width(output_) == target->w && pixman_image_get_height(output_) == target->h &&
      pixman_image_get_stride(output_) == target->pitch)
    return;
  // The last surface may be gone already (SDL frees a window's surface when it makes the next
  // one), so it is compared by what was kept of it, never read.
  const bool sameSize = target && target->w == targetWidth_ && target->h == targetHeight_;
  const bool sameFormat = target && target->format->format == targetFormat_;
  if (output_) pixman_image_unref(output_);
  output_ = dest_ = nullptr;
  target_ = target;
  damage_.forget();
  if (!target) return;
  targetWidth_ = target->w;
  targetHeight_ = target->h;
  targetFormat_ = target->format->format;
  // The images' pixels take the output's order of red and blue, so compositing needs no swizzle.
  const Uint32 f = target->format->format;
  redFirst_ = f == SDL_PIXELFORMAT_RGBA32 || f == SDL_PIXELFORMAT_BGR888 || f == SDL_PIXELFORMAT_ABGR8888;
  const pixman_format_code_t out = f == SDL_PIXELFORMAT_RGB888     ? PIXMAN_x8r8g8b8
                                   : f == SDL_PIXELFORMAT_BGR888   ? PIXMAN_x8b8g8r8
                                   : f == SDL_PIXELFORMAT_ARGB8888 ? PIXMAN_a8r8g8b8
                                                                   : PIXMAN_a8b8g8r8;
  if (target->format->BytesPerPixel != 4 || (f != SDL_PIXELFORMAT_RGB888 && f != SDL_PIXELFORMAT_BGR888 &&
                                             f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_ABGR8888)) {
    log_.write("render: cannot composite onto pixels of format " + std::string(SDL_GetPixelFormatName(f)));
    target_ = nullptr;
    return;
  }
  pixelFormat_ = redFirst_ ? PIXMAN_a8b8g8r8 : PIXMAN_a8r8g8b8;
  output_ =
      pixman_image_create_bits(out, target->w, target->h, static_cast<std::uint32_t*>(target->pixels), target->pitch);
  if (!sameFormat) forgetTextures();
  if (!sameSize) still_.forget();
#else
  (void)target;
#endif
}

void Painter::forgetTextures() {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
  textures_.clear();
#ifdef HEXSPIN_PIXMAN
  for (Picture& p : pictures_)
    if (p.image) pixman_image_unref(p.image);
#endif
  pictures_.clear();
  dropStretched(true);
  straight_.clear();
  opaque_.clear();
  shownAt_.clear();
  textureBytes_ = 0;
  text_.clear();
  if (stillTexture_) SDL_DestroyTexture(stillTexture_);
  stillTexture_ = nullptr;
  still_.forget();
  for (auto& [key, s] : scaled_) SDL_DestroyTexture(s.texture);
  scaled_.clear();
  scaledBytes_ = 0;
  damage_.forget();
}

Letterbox Painter::letterbox() const {
  int w = 0, h = 0;
  if (!renderer_) {
    if (target_) w = target_->w, h = target_->h;
  } else {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  return Letterbox::fit(w, h);
}

SDL_Texture* Painter::texture(engine::ImageId id) {
  if (!id.valid() || id.id >= images_.count() || !renderer_) return nullptr;
  if (id.id >= static_cast<int>(textures_.size())) {
    textures_.resize(id.id + 1, nullptr);
    opaque_.resize(id.id + 1, false);
    shownAt_.resize(id.id + 1, 0);
  }
  if (SDL_Texture* t = textures_[id.id]) return t;
  // The texture is the copy that is drawn from now on: the bank hands its pixels over and makes
  // them again should anyone need them (a lost device makes us upload again).
  const int width = images_.width(id), height = images_.height(id);
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) {
    if (!uploadFailureLogged_)
      log_.write("render: cannot make a texture for image \"" + images_.name(id) + "\": " + SDL_GetError());
    uploadFailureLogged_ = true;
    return nullptr;
  }
  engine::Pixmap p = images_.takePixels(id);
  if (p.width != width || p.height != height || p.rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  bool clear = false, opaque = true;
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) {
    clear = clear || p.rgba[i] == 0;
    opaque = opaque && p.rgba[i] == 255;
  }
  if (clear) bleedEdges(p);
  opaque_[id.id] = opaque;
  shownAt_[id.id] = paints_;
  textureBytes_ += static_cast<std::size_t>(width) * height * 4;
  if (textureFormat_ == SDL_PIXELFORMAT_RGBA32) {
    SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4);
  } else {
    std::vector<std::uint8_t> pixels(p.rgba.size());
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), width * 4, textureFormat_, pixels.data(),
                      width * 4);
    SDL_UpdateTexture(t, nullptr, pixels.data(), width * 4);
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  textures_[id.id] = t;
  return t;
}

void Painter::paint(const engine::DrawList& list) {
  damage_.forget();
  paintChanges(list);
}

std::vector<PixelRect> Painter::paintChanges(const engine::DrawList& list) {
  const Letterbox box = letterbox();
  int ow = 0, oh = 0;
  if (renderer_)
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  else if (output_)
    ow = target_->w, oh = target_->h;
  else
    return {};
  // Nothing spills onto the bars.
  picture_ = {static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
              static_cast<int>(std::lround(box.width)), static_cast<int>(std::lround(box.height))};
  stats_ = {};
  ++paints_;
  // What the last screen showed and this one does not goes before this one's images come.
  trimTextures(list);
  std::vector<PixelBox> boxes;
  boxes.reserve(list.size());
  for (const engine::DrawItem& item : list) boxes.push_back(bounds(item, box));
  StillLayers::Plan plan;
  if (stillCache_) plan = still_.plan(list, boxes, box.width * box.height);
  SDL_Texture* still = nullptr;
  if (plan.cached) {
    still = stillPicture(ow, oh);
    if (!still) {
      still_.forget();
      plan.cached = false;
    } else if (plan.remake || stillFresh_) {
      // The baked items onto black, as they would be drawn onto the cleared output (which may
      // itself be a picture the renderer draws into, the browser's).
      SDL_Texture* output = renderer_ ? SDL_GetRenderTarget(renderer_) : nullptr;
      if (renderer_) {
        SDL_SetRenderTarget(renderer_, still);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      } else {
        drawOnto(stillImage_);
      }
      clipTo(nullptr);
      fillBlack(nullptr);
      clipTo(&picture_);
      for (std::size_t i = 0; i < list.size(); ++i)
        if (plan.baked[i]) drawItem(list[i], box);
      clipTo(nullptr);
      if (renderer_)
        SDL_SetRenderTarget(renderer_, output);
      else
        drawOnto(output_);
      stillFresh_ = false;
      stats_.pictureMade = true;
    }
  }
  stats_.fromPicture = plan.cached;
  const auto loose = [&](std::size_t i) { return !plan.cached || !plan.baked[i]; };

  // Items in the picture are copied one to one with it, so cutting them is always exact.
  std::vector<bool> exact(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) exact[i] = !loose(i) || cutExactly(list[i], box);
  std::vector<PixelRect> regions = damage_.changes(list, boxes, exact, ow, oh);
  const PixelRect whole{0, 0, ow, oh};

  if (renderer_)
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  else
    drawOnto(output_);
  if (regions.size() == 1 && regions[0] == whole) {
    clipTo(nullptr);
    if (plan.cached)
      copyStill(nullptr);
    else
      fillBlack(nullptr);
    clipTo(&picture_);
    for (std::size_t i = 0; i < list.size(); ++i)
      if (loose(i)) {
        drawItem(list[i], box);
        ++stats_.itemsDrawn;
      }
    stats_.pixelsDrawn = whole.area();
  } else {
    // Each region again from the picture (or black) up, with just the loose items that reach it;
    // the bars around the picture never change.
    const PixelRect frame{picture_.x, picture_.y, picture_.w, picture_.h};
    for (const PixelRect& r : regions) {
      const int x0 = std::max(r.x, frame.x), y0 = std::max(r.y, frame.y);
      const int x1 = std::min(r.x + r.w, frame.x + frame.w), y1 = std::min(r.y + r.h, frame.y + frame.h);
      if (x1 <= x0 || y1 <= y0) continue;
      const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
      const PixelRect area{clip.x, clip.y, clip.w, clip.h};
      clipTo(&clip);
      if (plan.cached)
        copyStill(&clip);
      else
        fillBlack(&clip);
      for (std::size_t i = 0; i < list.size(); ++i)
        if (loose(i) && wholePixels(boxes[i], ow, oh).overlaps(area)) {
          drawItem(list[i], box);
          ++stats_.itemsDrawn;
        }
      stats_.pixelsDrawn += area.area();
    }
  }
  clipTo(nullptr);
  dest_ = nullptr;
  std::erase_if(straight_, [&](const auto& kv) { return kv.second.usedAt < paints_; });
  dropStretched(false);
  dropCuts(false);
  text_.endFrame();
  trimTextures(list);
  trimScaled();
  return regions;
}

void Painter::drawOnto(pixman_image* dest) { dest_ = dest; }

void Painter::clipTo(const SDL_Rect* clip) {
  if (renderer_) {
    SDL_RenderSetClipRect(renderer_, clip);
    return;
  }
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
#ifdef HEXSPIN_PIXMAN
  if (!dest_) return;
  if (!clip) {
    pixman_image_set_clip_region32(dest_, nullptr);
    return;
  }
  pixman_region32_t region;
  pixman_region32_init_rect(&region, clip->x, clip->y, static_cast<unsigned>(std::max(clip->w, 0)),
                            static_cast<unsigned>(std::max(clip->h, 0)));
  pixman_image_set_clip_region32(dest_, &region);
  pixman_region32_fini(&region);
#endif
}

void Painter::fillBlack(const SDL_Rect* area) {
  if (renderer_) {
    if (area)
      SDL_RenderFillRect(renderer_, area);
    else
      SDL_RenderClear(renderer_);
    return;
  }
#ifdef HEXSPIN_PIXMAN
  if (!dest_) return;
  const int w = pixman_image_get_width(dest_), h = pixman_image_get_height(dest_);
  const SDL_Rect all{0, 0, w, h};
  const SDL_Rect r = area ? *area : all;
  pixman_image_set_clip_region32(dest_, nullptr);
  pixman_fill(pixman_image_get_data(dest_), pixman_image_get_stride(dest_) / 4, 32, r.x, r.y, r.w, r.h, 0xFF000000u);
  clipTo(clipped_ ? &clip_ : nullptr);
#endif
}

void Painter::copyStill(const SDL_Rect* area) {
  if (renderer_) {
    SDL_RenderCopy(renderer_, stillTexture_, area, area);
    return;
  }
#ifdef HEXSPIN_PIXMAN
  if (!dest_ || !stillImage_) return;
  const SDL_Rect all{0, 0, stillWidth_, stillHeight_};
  const SDL_Rect r = area ? *area : all;
  pixman_image_composite32(PIXMAN_OP_SRC, stillImage_, nullptr, dest_, r.x, r.y, 0, 0, r.x, r.y, r.w, r.h);
#endif
}

SDL_Texture* Painter::scaledTexture(engine::ImageId id, SDL_Texture* source, int width, int height) {
  const std::uint64_t key = (static_cast<std::uint64_t>(id.id) << 32) | (static_cast<std::uint64_t>(width) << 16) |
                            static_cast<std::uint64_t>(height);
  if (width > 0xFFFF || height > 0xFFFF) return nullptr;
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.usedAt = paints_;
    return it->second.texture;
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!t) return nullptr;
  // Drawn into from wherever the paint is (the output or the picture of still items), which is
  // where it goes back to, clip and all.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_SetRenderTarget(renderer_, t);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, source, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  // Copied one to one from here on, but turned with the source's smoothing.
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(source, &mode);
  SDL_SetTextureScaleMode(t, mode);
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  scaled_.emplace(key, Scaled{t, paints_, bytes});
  scaledBytes_ += bytes;
  return t;
}

void Painter::trimScaled() {
  // Room for the copies a screen draws, and for one the size of the whole picture: a background,
  // which the picture of still items draws each time it is made again (at a pixel ratio of 3 it is
  // 10 MB on its own; let go, it was scaled afresh at the end of every turn of a ring).
  const std::size_t budget = kScaledBytes + static_cast<std::size_t>(picture_.w) * picture_.h * 4;
  if (scaledBytes_ <= budget) return;
  // The last paint each image was drawn at any size by.
  std::unordered_map<std::uint64_t, std::uint64_t> newest;
  for (const auto& [key, s] : scaled_) {
    std::uint64_t& at = newest[key >> 32];
    at = std::max(at, s.usedAt);
  }
  // First the sizes an image has passed through (a piece growing into place, drawn at another size
  // since), then the longest unused.
  while (scaledBytes_ > budget) {
    auto victim = scaled_.end();
    bool passed = false;
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it) {
      if (it->second.usedAt >= paints_) continue;
      const bool through = it->second.usedAt < newest[it->first >> 32];
      if (victim == scaled_.end() || (through && !passed) ||
          (through == passed && it->second.usedAt < victim->second.usedAt)) {
        victim = it;
        passed = through;
      }
    }
    if (victim == scaled_.end()) return;
    SDL_DestroyTexture(victim->second.texture);
    scaledBytes_ -= victim->second.bytes;
    scaled_.erase(victim);
  }
}

bool Painter::cutExactly(const engine::DrawItem& item, const Letterbox& box) const {
  // Text is copied at its own size to whole pixels.
  if (item.kind == engine::DrawItem::Kind::Text) return true;
  // Turned or mirrored, each output pixel is sampled from the image where it lands, however the
  // item is cut (and the software renderer makes the whole turned picture first).
  if (item.rotation != 0 || item.flipX) return true;
  // Scaled ones go through a copy at their size (drawImage).
  if (software_) return true;
  if (!item.image.valid() || item.image.id >= static_cast<int>(textures_.size())) return false;
  // Otherwise it copies one to one when the size it is given, cut to whole pixels, is the
  // texture's own. (An image without a texture yet is taken as cut inexactly, never drawn just to
  // learn its size.)
  SDL_Texture* t = textures_[item.image.id];
  int w = 0, h = 0;
  if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return false;
  const float ppu = box.pixelsPerUnit();
  return static_cast<int>(item.size.x * ppu) == w && static_cast<int>(item.size.y * ppu) == h;
}

bool Painter::hasTexture(int id) const {
  return renderer_ ? id < static_cast<int>(textures_.size()) && textures_[id]
                   : id < static_cast<int>(pictures_.size()) && pictures_[id].image;
}

void Painter::dropTexture(int id) {
  int w = 0, h = 0;
  if (renderer_) {
    SDL_QueryTexture(textures_[id], nullptr, nullptr, &w, &h);
    SDL_DestroyTexture(textures_[id]);
    textures_[id] = nullptr;
  } else {
#ifdef HEXSPIN_PIXMAN
    pixman_image_unref(pictures_[id].image);
#endif
    w = pictures_[id].pixels.width;
    h = pictures_[id].pixels.height;
    pictures_[id] = {};
  }
  textureBytes_ -= std::min(textureBytes_, static_cast<std::size_t>(w) * h * 4);
}

void Painter::trimTextures(const engine::DrawList& list) {
  // Whatever the list shows counts as in use, also when it only lives in the picture of still items.
  for (const engine::DrawItem& item : list)
    if (item.kind == engine::DrawItem::Kind::Image && item.image.valid() && item.image.id < images_.count()) {
      if (item.image.id >= static_cast<int>(shownAt_.size())) {
        shownAt_.resize(item.image.id + 1, 0);
        opaque_.resize(item.image.id + 1, false);
        if (renderer_)
          textures_.resize(item.image.id + 1, nullptr);
        else
          pictures_.resize(item.image.id + 1);
      }
      shownAt_[item.image.id] = paints_;
    }
  std::size_t shown = 0;
  for (int i = 0; i < static_cast<int>(shownAt_.size()); ++i)
    if (hasTexture(i) && shownAt_[i] == paints_) shown += renderer_ ? 0 : pictures_[i].pixels.rgba.size();
  if (renderer_) {
    for (int i = 0; i < static_cast<int>(textures_.size()); ++i) {
      int w = 0, h = 0;
      if (textures_[i] && shownAt_[i] == paints_ && SDL_QueryTexture(textures_[i], nullptr, nullptr, &w, &h) == 0)
        shown += static_cast<std::size_t>(w) * h * 4;
    }
  }
  shownBytes_ = shown;
  while (textureBytes_ > shown + kSpareTextureBytes) {
    int oldest = -1;
    for (int i = 0; i < static_cast<int>(shownAt_.size()); ++i)
      if (hasTexture(i) && shownAt_[i] < paints_ && (oldest < 0 || shownAt_[i] < shownAt_[oldest])) oldest = i;
    if (oldest < 0) return;
    dropTexture(oldest);
  }
}

SDL_Texture* Painter::stillPicture(int width, int height) {
  if (!renderer_) {
    // On a surface the picture is plain pixels in the output's format; any non-null stands for it.
#ifdef HEXSPIN_PIXMAN
    if (!stillImage_ || stillWidth_ != width || stillHeight_ != height) {
      if (stillImage_) pixman_image_unref(stillImage_);
      stillImage_ = nullptr;
      if (width <= 0 || height <= 0 || !output_) return nullptr;
      stillPixels_.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
      stillImage_ = pixman_image_create_bits(redFirst_ ? PIXMAN_a8b8g8r8 : PIXMAN_a8r8g8b8, width, height,
                                             stillPixels_.data(), width * 4);
      stillWidth_ = width;
      stillHeight_ = height;
      stillFresh_ = true;
    }
    return reinterpret_cast<SDL_Texture*>(stillImage_);
#else
    return nullptr;
#endif
  }
  if (stillTexture_ && stillWidth_ == width && stillHeight_ == height) return stillTexture_;
  if (stillTexture_) SDL_DestroyTexture(stillTexture_);
  stillTexture_ = nullptr;
  if (width <= 0 || height <= 0 || !SDL_RenderTargetSupported(renderer_)) return nullptr;
  stillTexture_ = SDL_CreateTexture(renderer_, pictureFormat_, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!stillTexture_) return nullptr;
  // Copied one to one over the whole output: no blending, no filtering.
  SDL_SetTextureBlendMode(stillTexture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(stillTexture_, SDL_ScaleModeNearest);
  stillWidth_ = width;
  stillHeight_ = height;
  stillFresh_ = true;
  return stillTexture_;
}

void Painter::drawItem(const engine::DrawItem& item, const Letterbox& box) {
  if (!renderer_) {
    if (item.kind == engine::DrawItem::Kind::Image)
      compositeImage(item, box);
    else
      compositeText(item, box);
    return;
  }
  if (item.kind == engine::DrawItem::Kind::Image)
    drawImage(item, box);
  else
    drawText(item, box);
}

PixelBox Painter::bounds(const engine::DrawItem& item, const Letterbox& box) {
  const float ppu = box.pixelsPerUnit();
  const engine::Vec2 c = box.toOutput(item.center);
  if (item.kind == engine::DrawItem::Kind::Image) {
    const float w = item.size.x * ppu, h = item.size.y * ppu;
    // The half diagonal bounds the image at any angle: 30 by 40 pixels gives 25, so the box
    // reaches 26 each way with the spare pixel.
    const float reach = item.rotation == 0 ? 0 : std::hypot(w, h) / 2;
    const float rx = std::max(w / 2, reach) + 1, ry = std::max(h / 2, reach) + 1;
    return {c.x - rx, c.y - ry, c.x + rx, c.y + ry};
  }
  // Size and wrap are rounded just as in drawText, so both ask text_ about the same block.
  const int px = static_cast<int>(std::lround(item.textSize * ppu));
  const int wrap = item.wrapWidth > 0 ? static_cast<int>(std::lround(item.wrapWidth * ppu)) : 0;
  int width = 0, height = 0;
  // drawText gives up on the same failed measure, so the empty box matches what appears.
  if (!text_.measure(item.text, px, item.bold, item.align, wrap, item.shadow, width, height)) return {};
  // Two pixels more than drawText's margin, which leaves room for its rounding to whole pixels: at
  // px 20 this is 11 against 9.
  const float margin = px / 4.0f + 6;
  // The anchor depends on the alignment. With c.x 100 and width 60 the block spans 70 to 130
  // centred, 100 to 160 left-aligned and 40 to 100 right-aligned.
  float from = c.x - width / 2.0f;
  if (item.align == engine::Align::Left) from = c.x;
  if (item.align == engine::Align::Right) from = c.x - width;
  return {from - margin, c.y - height / 2.0f - margin, from + width + margin, c.y + height / 2.0f + margin};
}

// Relies on picture_, which paint sets before it draws items. The comparisons are strict, so a box
// that just touches the border still counts as visible.
bool Painter::offPicture(float x0, float y0, float x1, float y1) const {
  return x1 < picture_.x || y1 < picture_.y || x0 > picture_.x + picture_.w || y0 > picture_.y + picture_.h;
}

void Painter::drawImage(const engine::DrawItem& item, const Letterbox& box) {
  const float ppu = box.pixelsPerUnit();
  const engine::Vec2 c = box.toOutput(item.center);
  const float w = item.size.x * ppu, h = item.size.y * ppu;
  // Turned, the image stays within the circle through its corners.
  const float reach = item.rotation == 0 ? 0 : std::hypot(w, h) / 2;
  const float rx = std::max(w / 2, reach), ry = std::max(h / 2, reach);
  if (offPicture(c.x - rx - 1, c.y - ry - 1, c.x + rx + 1, c.y + ry + 1)) return;
  SDL_Texture* t = texture(item.image);
  if (!t) return;
  SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
  if (software_) {
    // Scaled in software: through a copy at the size drawn, so the copy onto the output is one to
    // one and may be cut anywhere (see cutExactly). A turned or mirrored image too: SDL would
    // otherwise scale it afresh each time before turning it (a turning ring's pieces, every frame).
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    if (iw <= 0 || ih <= 0) return;
    if (iw != tw || ih != th) {
      t = scaledTexture(item.image, t, iw, ih);
      if (!t) return;
      // A turned one keeps its size as given: SDL turns it about that centre, and takes it to the
      // whole pixels the copy has.
      if (item.rotation == 0 && !item.flipX) {
        dst.w = static_cast<float>(iw);
        dst.h = static_cast<float>(ih);
      }
    }
  }
  SDL_SetTextureColorMod(t, channel(item.color.r), channel(item.color.g), channel(item.color.b));
  const std::uint8_t alpha = channel(item.color.a);
  SDL_SetTextureAlphaMod(t, alpha);
  // Opaque art drawn fully opaque covers what is below: copy it without blending.
  SDL_SetTextureBlendMode(t, alpha == 255 && opaque_[item.image.id] ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // The world turns anticlockwise for positive angles; SDL turns clockwise.
  SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -item.rotation, nullptr,
                    item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

const TextImage* Painter::placeText(const engine::DrawItem& item, const Letterbox& box, int& x, int& y) {
  const float ppu = box.pixelsPerUnit();
  const int px = static_cast<int>(std::lround(item.textSize * ppu));
  const int wrap = item.wrapWidth > 0 ? static_cast<int>(std::lround(item.wrapWidth * ppu)) : 0;
  const engine::Vec2 c = box.toOutput(item.center);
  int width = 0, height = 0;
  if (!text_.measure(item.text, px, item.bold, item.align, wrap, item.shadow, width, height)) return nullptr;
  // Room for the shadow's offset and blur on every side.
  const float margin = px / 4.0f + 4;
  float from = c.x - width / 2.0f;
  if (item.align == engine::Align::Left) from = c.x;
  if (item.align == engine::Align::Right) from = c.x - width;
  if (offPicture(from - margin, c.y - height / 2.0f - margin, from + width + margin, c.y + height / 2.0f + margin))
    return nullptr;
  const TextImage* img = text_.get(item.text, px, item.bold, item.align, wrap, item.shadow);
  if (!img) return nullptr;
  // The position is the block's left edge, centre or right edge, and its vertical middle. Whole
  // pixels keep the glyphs as sharp as they were rasterised.
  float left = c.x - img->width / 2.0f;
  if (item.align == engine::Align::Left) left = c.x;
  if (item.align == engine::Align::Right) left = c.x - img->width;
  x = static_cast<int>(std::round(left)) - img->left;
  y = static_cast<int>(std::round(c.y - img->height / 2.0f)) - img->top;
  return img;
}

void Painter::drawText(const engine::DrawItem& item, const Letterbox& box) {
  int x = 0, y = 0;
  const TextImage* img = placeText(item, box, x, y);
  if (!img) return;
  const SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(img->textureWidth),
                      static_cast<float>(img->textureHeight)};
  SDL_SetTextureColorMod(img->texture, channel(item.color.r), channel(item.color.g), channel(item.color.b));
  SDL_SetTextureAlphaMod(img->texture, channel(item.color.a));
  SDL_RenderCopyF(renderer_, img->texture, nullptr, &dst);
}

engine::Pixmap Painter::readPixels() const {
  int w = 0, h = 0;
  if (!renderer_) {
    if (!target_) return engine::Pixmap();
    engine::Pixmap out(target_->w, target_->h);
    if (SDL_ConvertPixels(target_->w, target_->h, target_->format->format, target_->pixels, target_->pitch,
                          SDL_PIXELFORMAT_RGBA32, out.rgba.data(), target_->w * 4) != 0)
      return engine::Pixmap();
    return out;
  }
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  engine::Pixmap out(std::max(w, 0), std::max(h, 0));
  if (w <= 0 || h <= 0) return out;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0)
    return engine::Pixmap();
  return out;
}

bool Painter::savePng(const std::string& path, std::string* error) const {
  engine::Pixmap p = readPixels();
  if (p.width == 0) {
    if (error) *error = std::string("cannot read the picture back: ") + SDL_GetError();
    return false;
  }
  // Every pixel of the output is opaque; say so, so viewers do not show a checkerboard.
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  // The surface borrows the memory of p, so p must outlive it, and freeing the surface leaves the
  // pixels alone.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.width, p.height, 32, p.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  const bool ok = savePng(s, path, error);
  SDL_FreeSurface(s);
  return ok;
}

bool Painter::savePng(SDL_Surface* surface, const std::string& path, std::string* error) {
  if (IMG_SavePNG(surface, path.c_str()) == 0) return true;
  if (error) *error = "cannot write " + path + ": " + IMG_GetError();
  return false;
}

}  // namespace platform

namespace platform {

#ifdef HEXSPIN_PIXMAN

pixman_image* Painter::picture(engine::ImageId id) {
  if (!id.valid() || id.id >= images_.count()) return nullptr;
  if (id.id >= static_cast<int>(pictures_.size())) {
    pictures_.resize(id.id + 1);
    opaque_.resize(id.id + 1, false);
    shownAt_.resize(id.id + 1, 0);
  }
  Picture& held = pictures_[id.id];
  if (held.image) return held.image;
  const int width = images_.width(id), height = images_.height(id);
  if (width <= 0 || height <= 0) return nullptr;
  // The bank's pixels become the picture itself: premultiplied, in the output's order, in place.
  engine::Pixmap p = images_.takePixels(id);
  if (p.width != width || p.height != height || p.rgba.size() != static_cast<std::size_t>(width) * height * 4)
    return nullptr;
  bool opaque = true;
  auto* px = reinterpret_cast<std::uint32_t*>(p.rgba.data());
  const std::size_t n = static_cast<std::size_t>(width) * height;
  const std::uint32_t first = px[0];
  bool oneColour = true;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* c = p.rgba.data() + i * 4;
    const std::uint32_t r = c[0], g = c[1], b = c[2], a = c[3];
    opaque = opaque && a == 255;
    oneColour = oneColour && px[i] == first;
    const auto mul = [a](std::uint32_t v) { return (v * a + 127) / 255; };
    const std::uint32_t pr = mul(r), pg = mul(g), pb = mul(b);
    px[i] = redFirst_ ? (a << 24) | (pb << 16) | (pg << 8) | pr : (a << 24) | (pr << 16) | (pg << 8) | pb;
  }
  held.image = pixman_image_create_bits(static_cast<pixman_format_code_t>(pixelFormat_), width, height, px, width * 4);
  if (!held.image) return nullptr;
  held.pixels = std::move(p);
  opaque_[id.id] = opaque;
  if (id.id >= static_cast<int>(oneColour_.size())) oneColour_.resize(id.id + 1, 0);
  if (oneColour) {
    // Premultiplied now, in the output's order.
    const auto channel = [&](int shift) { return (px[0] >> shift) & 0xFFu; };
    const std::uint32_t r = channel(redFirst_ ? 0 : 16), g = channel(8), b = channel(redFirst_ ? 16 : 0);
    oneColour_[id.id] = kOneColour | (r << 24) | (g << 16) | (b << 8) | channel(24);
  } else {
    oneColour_[id.id] = 0;
  }
  shownAt_[id.id] = paints_;
  textureBytes_ += n * 4;
  return held.image;
}

void Painter::composite(pixman_image* src, bool opaque, int x, int y, int w, int h, const engine::Color& color, int sx,
                        int sy) {
  if (!dest_ || w <= 0 || h <= 0) return;
  const std::uint32_t r = channel(color.r), g = channel(color.g), b = channel(color.b), a = channel(color.a);
  if (a == 0) return;
  if (r == 255 && g == 255 && b == 255) {
    if (a == 255) {
      // Opaque art drawn fully opaque covers what is below: copied, not blended.
      pixman_image_composite32(opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, src, nullptr, dest_, sx, sy, 0, 0, x, y, w, h);
    } else {
      const pixman_color_t fade{0, 0, 0, static_cast<std::uint16_t>(a * 257)};
      pixman_image_t* mask = pixman_image_create_solid_fill(&fade);
      pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dest_, sx, sy, 0, 0, x, y, w, h);
      pixman_image_unref(mask);
    }
  } else {
    // Tinted: each channel times the tint's (and all by its alpha) into a scratch picture of the
    // part that shows, laid over from there.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, pixman_image_get_width(dest_)), y1 = std::min(y + h, pixman_image_get_height(dest_));
    if (clipped_) {
      x0 = std::max(x0, clip_.x), y0 = std::max(y0, clip_.y);
      x1 = std::min(x1, clip_.x + clip_.w), y1 = std::min(y1, clip_.y + clip_.h);
    }
    if (x1 <= x0 || y1 <= y0) return;
    const int cw = x1 - x0, ch = y1 - y0;
    scratch_.resize(static_cast<std::size_t>(cw) * ch);
    pixman_image_t* part =
        pixman_image_create_bits(static_cast<pixman_format_code_t>(pixelFormat_), cw, ch, scratch_.data(), cw * 4);
    const auto times = [a](std::uint32_t v) { return static_cast<std::uint16_t>((v * a + 127) / 255 * 257); };
    const pixman_color_t tint{times(r), times(g), times(b), static_cast<std::uint16_t>(a * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&tint);
    pixman_image_set_component_alpha(mask, 1);
    pixman_image_composite32(PIXMAN_OP_SRC, src, mask, part, sx + (x0 - x), sy + (y0 - y), 0, 0, 0, 0, cw, ch);
    pixman_image_composite32(PIXMAN_OP_OVER, part, nullptr, dest_, 0, 0, 0, 0, x0, y0, cw, ch);
    pixman_image_unref(mask);
    pixman_image_unref(part);
  }
}

void Painter::fillWith(std::uint64_t colour, int x, int y, int w, int h, const engine::Color& tint) {
  // Each byte given as a 16-bit channel that pixman takes back to the same byte.
  const auto wide = [&](int shift) { return static_cast<std::uint16_t>(((colour >> shift) & 0xFFu) * 257); };
  const pixman_color_t c{wide(24), wide(16), wide(8), wide(0)};
  pixman_image_t* fill = pixman_image_create_solid_fill(&c);
  if (!fill) return;
  composite(fill, (colour & 0xFFu) == 0xFFu, x, y, w, h, tint);
  pixman_image_unref(fill);
}

std::size_t Painter::stretchedBytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, s] : stretched_) bytes += s.pixels.size() * sizeof(std::uint32_t);
  return bytes;
}

void Painter::compositeImage(const engine::DrawItem& item, const Letterbox& box) {
  const float ppu = box.pixelsPerUnit();
  const engine::Vec2 c = box.toOutput(item.center);
  const float w = item.size.x * ppu, h = item.size.y * ppu;
  const float reach = item.rotation == 0 ? 0 : std::hypot(w, h) / 2;
  const float rx = std::max(w / 2, reach), ry = std::max(h / 2, reach);
  if (offPicture(c.x - rx - 1, c.y - ry - 1, c.x + rx + 1, c.y + ry + 1)) return;
  if (w <= 0 || h <= 0) return;
  const int id = item.image.id;
  const bool upright = item.rotation == 0 && !item.flipX;
  // Placed at whole pixels, the way a renderer places a rectangle; scaled to the whole pixels it covers.
  const int x = static_cast<int>(c.x - w / 2), y = static_cast<int>(c.y - h / 2);
  const int iw = static_cast<int>(w), ih = static_cast<int>(h);
  if (upright && (iw <= 0 || ih <= 0)) return;
  if (upright && id >= 0 && id < images_.count() &&
      (iw != images_.width(item.image) || ih != images_.height(item.image))) {
    // One colour throughout: stretched, it is that colour everywhere (no copy is made).
    if (id < static_cast<int>(oneColour_.size()) && oneColour_[id]) {
      fillWith(oneColour_[id], x, y, iw, ih, item.color);
      return;
    }
    // Already stretched to this size: drawn from that copy, whether or not the image itself is held.
    auto held = stretched_.find(stretchKey(id, iw, ih, false));
    if (held != stretched_.end() && held->second.image) {
      held->second.usedAt = paints_;
      composite(held->second.image, opaque_[id], x, y, iw, ih, item.color);
      return;
    }
  }
  pixman_image* src = picture(item.image);
  if (!src) return;
  const int tw = pixman_image_get_width(src), th = pixman_image_get_height(src);
  const bool opaque = opaque_[id];
  if (id >= static_cast<int>(heldWhole_.size())) heldWhole_.resize(id + 1, Whole::Unknown);
  if (upright && (iw != tw || ih != th)) {
    if (oneColour_[id]) {
      fillWith(oneColour_[id], x, y, iw, ih, item.color);
      return;
    }
    pixman_image* scaled = stretched(id, src, iw, ih, false);
    if (!scaled) return;
    // An image drawn only at one other size near its own (a backdrop a few pixels shorter than
    // drawn) is held once, at the size it is shown: the image itself goes, and so does its
    // straight copy, made only for this stretch. Should it be wanted again (at another size,
    // turned) the bank draws it again and from then on it stays, so an image that grows and
    // shrinks is never drawn again frame after frame. One shown much smaller keeps its picture:
    // its stretched copy costs little beside it.
    const bool nearItsOwn = std::size_t{4} * iw * ih >= std::size_t{3} * tw * th;
    if (heldWhole_[id] == Whole::Unknown && nearItsOwn) {
      heldWhole_[id] = Whole::LetGo;
      straight_.erase(id);
      dropTexture(id);
    } else {
      heldWhole_[id] = Whole::Kept;
    }
    composite(scaled, opaque, x, y, iw, ih, item.color);
    return;
  }
  heldWhole_[id] = Whole::Kept;
  if (upright) {
    composite(src, opaque, x, y, iw, ih, item.color);
    return;
  }
  turnImage(item, box, src);
}

pixman_image* Painter::stretched(int id, pixman_image* src, int iw, int ih, bool straight) {
  // Scaled whole as it always was, with SDL's linear stretch of the straight pixels (their clear
  // ones coloured like their neighbours), into a picture that goes on one to one: cut anywhere,
  // it gives the same pixels as the whole. Kept while the screen shows the image (a piece moving
  // along a ring, the picture of still items made again). Straight, for turning, the pixels stay
  // R, G, B, A bytes, in a picture labelled a8r8g8b8 whatever their order: filtering treats each
  // channel alike, and that is the order pixman samples fastest.
  const int tw = pixman_image_get_width(src), th = pixman_image_get_height(src);
  const std::uint64_t key = stretchKey(id, iw, ih, straight);
  Stretched& held = stretched_[key];
  held.usedAt = paints_;
  if (held.image) return held.image;
  const engine::Pixmap& pixels = straightOf(id, src);
  held.pixels.resize(static_cast<std::size_t>(iw) * ih);
  bool ok = true;
  if (iw == tw && ih == th) {
    std::memcpy(held.pixels.data(), pixels.rgba.data(), pixels.rgba.size());
  } else {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()), tw, th, 32,
                                                           tw * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to =
        SDL_CreateRGBSurfaceWithFormatFrom(held.pixels.data(), iw, ih, 32, iw * 4, SDL_PIXELFORMAT_RGBA32);
    ok = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
  }
  if (ok && straight) {
    // Whether the outermost pixels are all clear: then nothing shows past them when turned.
    held.clearRim = true;
    const auto alpha = [&](int x, int y) { return held.pixels[static_cast<std::size_t>(y) * iw + x] >> 24; };
    for (int x = 0; x < iw && held.clearRim; ++x) held.clearRim = alpha(x, 0) == 0 && alpha(x, ih - 1) == 0;
    for (int y = 0; y < ih && held.clearRim; ++y) held.clearRim = alpha(0, y) == 0 && alpha(iw - 1, y) == 0;
  } else if (ok) {
    premultiply(held.pixels.data(), held.pixels.size(), redFirst_);
  }
  held.image =
      ok ? pixman_image_create_bits(straight ? PIXMAN_a8r8g8b8 : static_cast<pixman_format_code_t>(pixelFormat_), iw,
                                    ih, held.pixels.data(), iw * 4)
         : nullptr;
  if (!held.image) {
    stretched_.erase(key);
    return nullptr;
  }
  if (straight) pixman_image_set_filter(held.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  return held.image;
}

pixman_image* Painter::cutMask(int iw, int ih) {
  // Where a sample would reach past the outermost pixels' centres a turned image ends (SDL's
  // turning draws only where all four pixels around a sample lie inside): a mask one pixel
  // smaller than the image, sampled half a pixel over. Kept by size while turned items use it.
  if (iw < 2 || ih < 2) return nullptr;
  Cut& cut = cuts_[(static_cast<std::uint64_t>(iw) << 32) | static_cast<std::uint32_t>(ih)];
  cut.usedAt = paints_;
  if (cut.image) return cut.image;
  const int stride = (iw - 1 + 3) & ~3;
  cut.bytes.assign(static_cast<std::size_t>(stride) * (ih - 1), 0xFF);
  cut.image =
      pixman_image_create_bits(PIXMAN_a8, iw - 1, ih - 1, reinterpret_cast<std::uint32_t*>(cut.bytes.data()), stride);
  if (cut.image) pixman_image_set_filter(cut.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
  return cut.image;
}

const engine::Pixmap& Painter::straightOf(int id, pixman_image* src) {
  const int tw = pixman_image_get_width(src), th = pixman_image_get_height(src);
  Straight& s = straight_[id];
  s.usedAt = paints_;
  if (s.pixels.width == tw && s.pixels.height == th) return s.pixels;
  s.pixels = engine::Pixmap(tw, th);
  const auto* from = pixman_image_get_data(src);
  bool clear = false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(tw) * th; ++i) {
    const std::uint32_t v = from[i], a = v >> 24;
    std::uint32_t c0 = (v >> 16) & 0xFF, c1 = (v >> 8) & 0xFF, c2 = v & 0xFF;
    if (a > 0 && a < 255) {
      c0 = std::min<std::uint32_t>(255, (c0 * 255 + a / 2) / a);
      c1 = std::min<std::uint32_t>(255, (c1 * 255 + a / 2) / a);
      c2 = std::min<std::uint32_t>(255, (c2 * 255 + a / 2) / a);
    }
    std::uint8_t* to = s.pixels.rgba.data() + i * 4;
    // Premultiplied pixels are in the output's order; the straight ones in R, G, B, A.
    to[0] = static_cast<std::uint8_t>(redFirst_ ? c2 : c0);
    to[1] = static_cast<std::uint8_t>(c1);
    to[2] = static_cast<std::uint8_t>(redFirst_ ? c0 : c2);
    to[3] = static_cast<std::uint8_t>(a);
    clear = clear || a == 0;
  }
  if (clear) bleedEdges(s.pixels);
  return s.pixels;
}

void Painter::turnImage(const engine::DrawItem& item, const Letterbox& box, pixman_image* src) {
  // Turned or mirrored (a shake, a nudge, a figure facing the other way), drawn the way SDL's
  // software renderer has always drawn it: the rectangle's corner and size cut to whole pixels,
  // the straight pixels stretched to that size, turned about the centre of the uncut rectangle,
  // each output pixel's centre sampled linearly between the four nearest image pixels (nothing
  // where those reach past the image), and the result laid over with its alpha.
  const float ppu = box.pixelsPerUnit();
  const engine::Vec2 c = box.toOutput(item.center);
  const float w = item.size.x * ppu, h = item.size.y * ppu;
  const int x0 = static_cast<int>(c.x - w / 2), y0 = static_cast<int>(c.y - h / 2);
  const int iw = static_cast<int>(w), ih = static_cast<int>(h);
  if (iw <= 0 || ih <= 0 || !dest_) return;
  pixman_image* image = stretched(item.image.id, src, iw, ih, true);
  if (!image) return;
  // From an output pixel to the image: about the centre, turned back (the world turns
  // anticlockwise for positive angles, the screen's y goes down), mirrored within the image.
  const double cx = static_cast<double>(w / 2), cy = static_cast<double>(h / 2);
  const double angle = -static_cast<double>(item.rotation) * (std::numbers::pi / 180);
  // The sine and cosine cut to whole 1/65536ths, as SDL's turning takes them: along an edge that
  // decides whether the outermost pixels' samples fall in or out.
  const double cs = std::trunc(std::cos(angle) * 65536) / 65536, sn = -std::trunc(-std::sin(angle) * 65536) / 65536;
  const double ox = x0 + cx, oy = y0 + cy;
  // u = R (p - o) + centre, R = [cs sn; -sn cs]; mirrored, u.x becomes iw - u.x, and iw + 1 - u.x
  // when turned by other than quarter turns, a pixel over, as SDL has always mirrored those.
  double m[2][3] = {{cs, sn, cx - cs * ox - sn * oy}, {-sn, cs, cy + sn * ox - cs * oy}};
  const bool quarter = std::fmod(item.rotation, 90.0f) == 0;
  if (item.flipX)
    for (int k = 0; k < 3; ++k) m[0][k] = (k == 2 ? iw + (quarter ? 0 : 1) : 0) - m[0][k];
  pixman_transform_t turn;
  pixman_transform_init_identity(&turn);
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k < 3; ++k) turn.matrix[row][k] = pixman_double_to_fixed(m[row][k]);
  // The output pixels the turned rectangle can reach (its corners turned about its centre),
  // within the output and the clip.
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const auto& [px, py] :
       {std::pair{0.0, 0.0}, std::pair{1.0 * iw, 0.0}, std::pair{0.0, 1.0 * ih}, std::pair{1.0 * iw, 1.0 * ih}}) {
    const double dx = px - cx, dy = py - cy;
    const double X = ox + cs * dx - sn * dy, Y = oy + sn * dx + cs * dy;
    minX = std::min(minX, X), maxX = std::max(maxX, X), minY = std::min(minY, Y), maxY = std::max(maxY, Y);
  }
  int bx0 = std::max(static_cast<int>(std::floor(minX)) - 1, 0);
  int by0 = std::max(static_cast<int>(std::floor(minY)) - 1, 0);
  int bx1 = std::min(static_cast<int>(std::ceil(maxX)) + 1, pixman_image_get_width(dest_));
  int by1 = std::min(static_cast<int>(std::ceil(maxY)) + 1, pixman_image_get_height(dest_));
  if (clipped_) {
    bx0 = std::max(bx0, clip_.x), by0 = std::max(by0, clip_.y);
    bx1 = std::min(bx1, clip_.x + clip_.w), by1 = std::min(by1, clip_.y + clip_.h);
  }
  if (bx1 <= bx0 || by1 <= by0) return;
  const int bw = bx1 - bx0, bh = by1 - by0;
  // Past the outermost pixels nothing shows: where they are clear anyway, no mask is needed;
  // quarter turns copy pixels whole, to the last one.
  const bool clearRim = stretched_[stretchKey(item.image.id, iw, ih, true)].clearRim;
  pixman_image* cut = quarter || clearRim ? nullptr : cutMask(iw, ih);
  if (cut) {
    pixman_transform_t half = turn;
    // Half a pixel over, less pixman's smallest step: its nearest sampling takes the pixel below
    // a sample that falls right on a pixel's edge, SDL's turning the one above.
    half.matrix[0][2] -= pixman_double_to_fixed(0.5) - pixman_fixed_e;
    half.matrix[1][2] -= pixman_double_to_fixed(0.5) - pixman_fixed_e;
    pixman_image_set_transform(cut, &half);
  }
  // The straight pixels turned into a scratch picture of that part, premultiplied there and
  // laid over (tinted as any image is).
  turnScratch_.resize(static_cast<std::size_t>(bw) * bh);
  pixman_image_t* part = pixman_image_create_bits(PIXMAN_a8r8g8b8, bw, bh, turnScratch_.data(), bw * 4);
  if (!part) return;
  pixman_image_set_transform(image, &turn);
  pixman_image_composite32(PIXMAN_OP_SRC, image, cut, part, bx0, by0, bx0, by0, 0, 0, bw, bh);
  pixman_image_set_transform(image, nullptr);
  pixman_image_unref(part);
  if (channel(item.color.r) == 255 && channel(item.color.g) == 255 && channel(item.color.b) == 255 &&
      channel(item.color.a) == 255) {
    // Untinted, it goes on straight from the scratch: its colours, read without their alpha,
    // times its alpha is the premultiplied picture (pixman's rounding of a product of bytes is
    // premultiply()'s, to the last bit), laid over in the same pass.
    pixman_image_t* colours = pixman_image_create_bits(PIXMAN_x8b8g8r8, bw, bh, turnScratch_.data(), bw * 4);
    pixman_image_t* alpha = pixman_image_create_bits(PIXMAN_a8b8g8r8, bw, bh, turnScratch_.data(), bw * 4);
    if (colours && alpha) pixman_image_composite32(PIXMAN_OP_OVER, colours, alpha, dest_, 0, 0, 0, 0, bx0, by0, bw, bh);
    if (colours) pixman_image_unref(colours);
    if (alpha) pixman_image_unref(alpha);
    return;
  }
  premultiply(turnScratch_.data(), turnScratch_.size(), redFirst_);
  part = pixman_image_create_bits(static_cast<pixman_format_code_t>(pixelFormat_), bw, bh, turnScratch_.data(), bw * 4);
  if (!part) return;
  composite(part, false, bx0, by0, bw, bh, item.color);
  pixman_image_unref(part);
}

void Painter::compositeText(const engine::DrawItem& item, const Letterbox& box) {
  int x = 0, y = 0;
  const TextImage* img = placeText(item, box, x, y);
  if (!img || img->pixels.empty()) return;
  pixman_image_t* src =
      pixman_image_create_bits(static_cast<pixman_format_code_t>(pixelFormat_), img->textureWidth, img->textureHeight,
                               const_cast<std::uint32_t*>(img->pixels.data()), img->textureWidth * 4);
  if (!src) return;
  composite(src, false, x, y, img->textureWidth, img->textureHeight, item.color);
  pixman_image_unref(src);
}

#else

pixman_image* Painter::picture(engine::ImageId) { return nullptr; }
void Painter::composite(pixman_image*, bool, int, int, int, int, const engine::Color&, int, int) {}
void Painter::compositeImage(const engine::DrawItem&, const Letterbox&) {}
void Painter::fillWith(std::uint64_t, int, int, int, int, const engine::Color&) {}
std::size_t Painter::stretchedBytes() const { return 0; }
void Painter::compositeText(const engine::DrawItem&, const Letterbox&) {}

#endif

}  // namespace platform
