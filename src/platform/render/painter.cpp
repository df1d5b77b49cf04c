// The shared drawing of the window and the offscreen surface.
#include "platform/render/painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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
      if (n == 0) continue;
      px[0] = static_cast<std::uint8_t>(r / n);
      px[1] = static_cast<std::uint8_t>(g / n);
      px[2] = static_cast<std::uint8_t>(b / n);
    }
}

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

Painter::~Painter() { forgetTextures(); }

void Painter::forgetTextures() {
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
  textures_.clear();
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
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Letterbox::fit(w, h);
}

SDL_Texture* Painter::texture(engine::ImageId id) {
  if (!id.valid() || id.id >= images_.count()) return nullptr;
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
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // Nothing spills onto the bars.
  picture_ = {static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
              static_cast<int>(std::lround(box.width)), static_cast<int>(std::lround(box.height))};
  stats_ = {};
  ++paints_;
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
      // The baked items onto black, as they would be drawn onto the cleared output.
      SDL_SetRenderTarget(renderer_, still);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_RenderClear(renderer_);
      SDL_RenderSetClipRect(renderer_, &picture_);
      for (std::size_t i = 0; i < list.size(); ++i)
        if (plan.baked[i]) drawItem(list[i], box);
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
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

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (regions.size() == 1 && regions[0] == whole) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    if (plan.cached) SDL_RenderCopy(renderer_, still, nullptr, nullptr);
    SDL_RenderSetClipRect(renderer_, &picture_);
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
      SDL_RenderSetClipRect(renderer_, &clip);
      if (plan.cached)
        SDL_RenderCopy(renderer_, still, &clip, &clip);
      else
        SDL_RenderFillRect(renderer_, &clip);
      for (std::size_t i = 0; i < list.size(); ++i)
        if (loose(i) && wholePixels(boxes[i], ow, oh).overlaps(area)) {
          drawItem(list[i], box);
          ++stats_.itemsDrawn;
        }
      stats_.pixelsDrawn += area.area();
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  text_.endFrame();
  // Whatever the list shows counts as in use, also when it only lives in the picture of still items.
  for (const engine::DrawItem& item : list)
    if (item.kind == engine::DrawItem::Kind::Image && item.image.valid() &&
        item.image.id < static_cast<int>(shownAt_.size()))
      shownAt_[item.image.id] = paints_;
  trimTextures();
  trimScaled();
  return regions;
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
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  scaled_.emplace(key, Scaled{t, paints_, bytes});
  scaledBytes_ += bytes;
  return t;
}

void Painter::trimScaled() {
  // The longest unused go first (sizes an item passed through while growing into place, soon).
  while (scaledBytes_ > kScaledBytes) {
    auto oldest = scaled_.end();
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it)
      if (it->second.usedAt < paints_ && (oldest == scaled_.end() || it->second.usedAt < oldest->second.usedAt))
        oldest = it;
    if (oldest == scaled_.end()) return;
    SDL_DestroyTexture(oldest->second.texture);
    scaledBytes_ -= oldest->second.bytes;
    scaled_.erase(oldest);
  }
}

bool Painter::cutExactly(const engine::DrawItem& item, const Letterbox& box) const {
  // Text is copied at its own size to whole pixels.
  if (item.kind == engine::DrawItem::Kind::Text) return true;
  // Turned or mirrored, the software renderer makes the whole turned picture first and copies
  // that one to one.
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

void Painter::trimTextures() {
  while (textureBytes_ > kTextureBytes) {
    int oldest = -1;
    for (int i = 0; i < static_cast<int>(textures_.size()); ++i)
      if (textures_[i] && shownAt_[i] < paints_ && (oldest < 0 || shownAt_[i] < shownAt_[oldest])) oldest = i;
    if (oldest < 0) return;
    int w = 0, h = 0;
    SDL_QueryTexture(textures_[oldest], nullptr, nullptr, &w, &h);
    SDL_DestroyTexture(textures_[oldest]);
    textures_[oldest] = nullptr;
    textureBytes_ -= std::min(textureBytes_, static_cast<std::size_t>(w) * h * 4);
  }
}

SDL_Texture* Painter::stillPicture(int width, int height) {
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
    const float reach = item.rotation == 0 ? 0 : std::hypot(w, h) / 2;
    const float rx = std::max(w / 2, reach) + 1, ry = std::max(h / 2, reach) + 1;
    return {c.x - rx, c.y - ry, c.x + rx, c.y + ry};
  }
  const int px = static_cast<int>(std::lround(item.textSize * ppu));
  const int wrap = item.wrapWidth > 0 ? static_cast<int>(std::lround(item.wrapWidth * ppu)) : 0;
  int width = 0, height = 0;
  if (!text_.measure(item.text, px, item.bold, item.align, wrap, item.shadow, width, height)) return {};
  const float margin = px / 4.0f + 6;
  float from = c.x - width / 2.0f;
  if (item.align == engine::Align::Left) from = c.x;
  if (item.align == engine::Align::Right) from = c.x - width;
  return {from - margin, c.y - height / 2.0f - margin, from + width + margin, c.y + height / 2.0f + margin};
}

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
  if (software_ && item.rotation == 0 && !item.flipX) {
    // Scaled in software: through a copy at the size drawn, so the copy onto the output is one to
    // one and may be cut anywhere (see cutExactly).
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    if (iw <= 0 || ih <= 0) return;
    if (iw != tw || ih != th) {
      t = scaledTexture(item.image, t, iw, ih);
      if (!t) return;
      dst.w = static_cast<float>(iw);
      dst.h = static_cast<float>(ih);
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

void Painter::drawText(const engine::DrawItem& item, const Letterbox& box) {
  const float ppu = box.pixelsPerUnit();
  const int px = static_cast<int>(std::lround(item.textSize * ppu));
  const int wrap = item.wrapWidth > 0 ? static_cast<int>(std::lround(item.wrapWidth * ppu)) : 0;
  const engine::Vec2 c = box.toOutput(item.center);
  int width = 0, height = 0;
  if (!text_.measure(item.text, px, item.bold, item.align, wrap, item.shadow, width, height)) return;
  // Room for the shadow's offset and blur on every side.
  const float margin = px / 4.0f + 4;
  float from = c.x - width / 2.0f;
  if (item.align == engine::Align::Left) from = c.x;
  if (item.align == engine::Align::Right) from = c.x - width;
  if (offPicture(from - margin, c.y - height / 2.0f - margin, from + width + margin, c.y + height / 2.0f + margin))
    return;
  const TextImage* img = text_.get(item.text, px, item.bold, item.align, wrap, item.shadow);
  if (!img) return;
  // The position is the block's left edge, centre or right edge, and its vertical middle. Whole
  // pixels keep the glyphs as sharp as they were rasterised.
  float left = c.x - img->width / 2.0f;
  if (item.align == engine::Align::Left) left = c.x;
  if (item.align == engine::Align::Right) left = c.x - img->width;
  const float x = std::round(left), y = std::round(c.y - img->height / 2.0f);
  const SDL_FRect dst{x - img->left, y - img->top, static_cast<float>(img->textureWidth),
                      static_cast<float>(img->textureHeight)};
  SDL_SetTextureColorMod(img->texture, channel(item.color.r), channel(item.color.g), channel(item.color.b));
  SDL_SetTextureAlphaMod(img->texture, channel(item.color.a));
  SDL_RenderCopyF(renderer_, img->texture, nullptr, &dst);
}

engine::Pixmap Painter::readPixels() const {
  int w = 0, h = 0;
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
