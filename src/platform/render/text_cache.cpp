// Text rasterised once per (text, pixel size, weight, alignment, wrap) and tinted at draw time.
#include "platform/render/text_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Entries beyond this many are candidates for eviction once unused for kKeepFrames draws.
constexpr std::size_t kSoftLimit = 192;
constexpr std::uint64_t kKeepFrames = 120;
// Past this many bytes of pictures, texts the last few draws did not show go at once: a screen's
// texts take a few hundred kilobytes, and a scene change leaves the last scene's behind.
constexpr std::size_t kSoftBytes = std::size_t{1} << 20;
constexpr std::uint64_t kKeepFramesOverBytes = 2;

// Blurs an 8-bit alpha plane in place with a box of radius r, horizontally then vertically.
void boxBlur(std::vector<std::uint8_t>& a, int w, int h, int r) {
  std::vector<std::uint8_t> tmp(a.size());
  const int span = 2 * r + 1;
  // Every sum / span, looked up: a sum is at most 255 a pixel of the span.
  std::vector<std::uint8_t> mean(static_cast<std::size_t>(255) * span + 1);
  for (std::size_t sum = 0; sum < mean.size(); ++sum) mean[sum] = static_cast<std::uint8_t>(sum / span);
  for (int y = 0; y < h; ++y) {
    int sum = 0;
    for (int x = -r; x <= r; ++x) sum += a[y * w + std::clamp(x, 0, w - 1)];
    for (int x = 0; x < w; ++x) {
      tmp[y * w + x] = mean[sum];
      sum += a[y * w + std::min(x + r + 1, w - 1)] - a[y * w + std::max(x - r, 0)];
    }
  }
  for (int x = 0; x < w; ++x) {
    int sum = 0;
    for (int y = -r; y <= r; ++y) sum += tmp[std::clamp(y, 0, h - 1) * w + x];
    for (int y = 0; y < h; ++y) {
      a[y * w + x] = mean[sum];
      sum += tmp[std::min(y + r + 1, h - 1) * w + x] - tmp[std::max(y - r, 0) * w + x];
    }
  }
}

// The shadow falls this many pixels right and down, with this blur radius, at this opacity.
int shadowOffset(int pixelSize) { return std::max(1, static_cast<int>(std::lround(pixelSize / 16.0))); }
int shadowRadius(int pixelSize) { return std::max(1, pixelSize / 14); }
constexpr float kShadowOpacity = 0.7f;

// One pixel of the text laid over its shadow, from the text's coverage and the shadow's blurred
// coverage there (0..255 each): white where only text is, black where only shadow is.
std::uint32_t overShadow(int textCoverage, int shadowCoverage) {
  const float shade = kShadowOpacity * shadowCoverage / 255.0f;
  const float text = textCoverage / 255.0f;
  const float alpha = text + shade * (1 - text);
  // Transparent pixels stay white, so filtering at the edges never darkens the glyphs.
  const std::uint32_t grey = alpha > 0 ? static_cast<std::uint32_t>(std::lround(255 * text / alpha)) : 255;
  const std::uint32_t a = static_cast<std::uint32_t>(std::lround(255 * alpha));
  return (a << 24) | (grey << 16) | (grey << 8) | grey;
}

// The white text `block` laid "over" its shadow: black, the blurred coverage of the block,
// offset and faded. The result is white where only text is, black where only shadow is, and
// tints like the text alone (the shadow's black stays black), so one texture draws both. Each
// pixel depends only on the two coverages, so `table` (256 x 256, 0 where not worked out yet)
// keeps every pair worked out once.
SDL_Surface* shadowed(SDL_Surface* block, int pixelSize, TextImage& out, std::vector<std::uint32_t>& table) {
  const int radius = shadowRadius(pixelSize), pad = 2 * radius + 1, off = shadowOffset(pixelSize);
  // The shadow's box, and the union of it and the block, relative to the block's corner.
  const int sx = off - pad, sy = off - pad, sw = block->w + 2 * pad, sh = block->h + 2 * pad;
  const int x0 = std::min(0, sx), y0 = std::min(0, sy);
  const int w = std::max(block->w, sx + sw) - x0, h = std::max(block->h, sy + sh) - y0;
  auto coverage = [block](int x, int y) -> std::uint8_t {
    if (x < 0 || y < 0 || x >= block->w || y >= block->h) return 0;
    const auto* row = static_cast<const std::uint8_t*>(block->pixels) + static_cast<std::size_t>(y) * block->pitch;
    return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
  };
  std::vector<std::uint8_t> blur(static_cast<std::size_t>(sw) * sh, 0);
  for (int y = 0; y < block->h; ++y)
    for (int x = 0; x < block->w; ++x) blur[(y + pad) * sw + x + pad] = coverage(x, y);
  boxBlur(blur, sw, sh, radius);
  boxBlur(blur, sw, sh, radius);

  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  table.resize(256 * 256, 0);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                 static_cast<std::size_t>(y) * s->pitch);
    for (int x = 0; x < w; ++x) {
      const int bx = x + x0, by = y + y0;    // in the block's pixels
      const int qx = bx - sx, qy = by - sy;  // in the shadow's
      const int shade = qx >= 0 && qy >= 0 && qx < sw && qy < sh ? blur[qy * sw + qx] : 0;
      const int text = coverage(bx, by);
      // No pixel is 0 (the faintest shadow has alpha 1, nothing at all is clear white): 0 is "not yet".
      std::uint32_t& pixel = table[(text << 8) | shade];
      if (pixel == 0) pixel = overShadow(text, shade);
      row[x] = pixel;
    }
  }
  out.left = -x0;
  out.top = -y0;
  return s;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {
  // SDL_ttf counts its starts; each cache holds one and gives it back when it goes.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) log_.write(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
}

TextCache::~TextCache() {
  clear();
  for (Face& f : faces_)
    if (f.font) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

void TextCache::destroy(TextImage& image) {
  if (image.texture) SDL_DestroyTexture(image.texture);
  image = {};
}

namespace {
std::size_t bytesOf(const TextImage& image) {
  return static_cast<std::size_t>(image.textureWidth) * image.textureHeight * 4;
}
}  // namespace

void TextCache::clear() {
  for (auto& [key, e] : entries_) destroy(e.image);
  entries_.clear();
  measured_.clear();
  bytes_ = 0;
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
  if (!ttfReady_) return nullptr;
  Face& face = faces_[bold ? 1 : 0];
  if (face.font) {
    // Changing the size empties SDL_ttf's glyph cache, so only when it really changes.
    if (face.size != pixelSize) {
      if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
      face.size = pixelSize;
    }
    return face.font;
  }
  const char* path = bold ? kBoldFont : kRegularFont;
  TTF_Font* f = TTF_OpenFont(path, pixelSize);
  if (!f) {
    if (!fontMissingLogged_) log_.write(std::string("text: cannot open ") + path + ": " + TTF_GetError());
    fontMissingLogged_ = true;
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  face = {f, pixelSize};
  return f;
}

std::vector<std::string> TextCache::breakLines(TTF_Font* f, const std::string& text, int wrapPixels) const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    const std::string paragraph = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (wrapPixels <= 0) {
      lines.push_back(paragraph);
    } else {
      // Greedy: add words while the line still fits.
      std::string line;
      std::size_t pos = 0;
      bool any = false;
      while (pos <= paragraph.size()) {
        std::size_t sp = paragraph.find(' ', pos);
        if (sp == std::string::npos) sp = paragraph.size();
        const std::string word = paragraph.substr(pos, sp - pos);
        const std::string candidate = line.empty() ? word : line + " " + word;
        int w = 0, h = 0;
        TTF_SizeUTF8(f, candidate.c_str(), &w, &h);
        if (w > wrapPixels && !line.empty()) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        any = true;
        pos = sp + 1;
      }
      if (any) lines.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

bool TextCache::render(const std::string& text, int pixelSize, bool bold, engine::Align align, int wrapPixels,
                       bool shadow, TextImage& out) {
  TTF_Font* f = font(pixelSize, bold);
  if (!f) return false;
  const std::vector<std::string> lines = breakLines(f, text, wrapPixels);
  const int skip = TTF_FontLineSkip(f);
  const SDL_Color white{255, 255, 255, 255};
  std::vector<SDL_Surface*> rendered;
  int width = 1;
  for (const std::string& line : lines) {
    SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(f, line.c_str(), white);
    if (s) width = std::max(width, s->w);
    rendered.push_back(s);
  }
  const int height = std::max(1, skip * static_cast<int>(lines.size()));
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) {
    for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
    return false;
  }
  // Transparent white, so filtering at the edges never darkens the glyphs.
  SDL_FillRect(block, nullptr, 0x00FFFFFFu);
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    SDL_Surface* s = rendered[i];
    if (!s) continue;
    SDL_Rect dst{0, static_cast<int>(i) * skip, s->w, s->h};
    if (align == engine::Align::Center) dst.x = (width - s->w) / 2;
    if (align == engine::Align::Right) dst.x = width - s->w;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(s, nullptr, block, &dst);
    SDL_FreeSurface(s);
  }
  out.width = width;
  out.height = height;
  SDL_Surface* picture = shadow ? shadowed(block, pixelSize, out, shadowTable_) : block;
  bool made = false;
  if (picture && !renderer_) {
    // Premultiplied: every channel is grey * alpha, whatever order they are read in.
    out.textureWidth = picture->w;
    out.textureHeight = picture->h;
    out.pixels.resize(static_cast<std::size_t>(picture->w) * picture->h);
    for (int y = 0; y < picture->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture->pixels) +
                                                               static_cast<std::size_t>(y) * picture->pitch);
      std::uint32_t* to = out.pixels.data() + static_cast<std::size_t>(y) * picture->w;
      for (int x = 0; x < picture->w; ++x) {
        const std::uint32_t a = row[x] >> 24, grey = row[x] & 0xFF;
        const std::uint32_t v = (grey * a + 127) / 255;
        to[x] = (a << 24) | (v << 16) | (v << 8) | v;
      }
    }
    made = true;
  } else if (picture) {
    out.textureWidth = picture->w;
    out.textureHeight = picture->h;
    out.texture = SDL_CreateTextureFromSurface(renderer_, picture);
    if (out.texture) {
      SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
      made = true;
    }
  }
  if (picture && picture != block) SDL_FreeSurface(picture);
  SDL_FreeSurface(block);
  return made;
}

std::string TextCache::keyOf(const std::string& text, int pixelSize, bool bold, engine::Align align, int wrapPixels,
                             bool shadow) {
  char head[64];
  std::snprintf(head, sizeof head, "%d|%d|%d|%d|%d|", pixelSize, bold ? 1 : 0, static_cast<int>(align),
                std::max(wrapPixels, 0), shadow ? 1 : 0);
  return head + text;
}

const TextImage* TextCache::get(const std::string& text, int pixelSize, bool bold, engine::Align align, int wrapPixels,
                                bool shadow) {
  if (text.empty() || pixelSize < 1) return nullptr;
  pixelSize = std::min(pixelSize, 1024);
  std::string key = keyOf(text, pixelSize, bold, align, wrapPixels, shadow);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUse = frame_;
    return &it->second.image;
  }
  Entry e;
  if (!render(text, pixelSize, bold, align, wrapPixels, shadow, e.image)) {
    destroy(e.image);
    return nullptr;
  }
  e.lastUse = frame_;
  bytes_ += bytesOf(e.image);
  return &entries_.emplace(std::move(key), std::move(e)).first->second.image;
}

bool TextCache::measure(const std::string& text, int pixelSize, bool bold, engine::Align align, int wrapPixels,
                        bool shadow, int& width, int& height) {
  if (text.empty() || pixelSize < 1) return false;
  pixelSize = std::min(pixelSize, 1024);
  std::string key = keyOf(text, pixelSize, bold, align, wrapPixels, shadow);
  if (auto it = entries_.find(key); it != entries_.end()) {
    width = it->second.image.width;
    height = it->second.image.height;
    return true;
  }
  // A text is often measured more than once before it is drawn (where it lands, then whether).
  if (auto it = measured_.find(key); it != measured_.end()) {
    width = it->second.first;
    height = it->second.second;
    return true;
  }
  TTF_Font* f = font(pixelSize, bold);
  if (!f) return false;
  // The same lines and sizes render() lays out.
  const std::vector<std::string> lines = breakLines(f, text, wrapPixels);
  width = 1;
  for (const std::string& line : lines) {
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) width = std::max(width, w);
  }
  height = std::max(1, TTF_FontLineSkip(f) * static_cast<int>(lines.size()));
  measured_.emplace(std::move(key), std::pair{width, height});
  return true;
}

void TextCache::endFrame() {
  ++frame_;
  // Sizes are only worth keeping until the text is drawn, or for texts that stay off the picture.
  if (measured_.size() > kSoftLimit) measured_.clear();
  const bool overBytes = bytes_ > kSoftBytes;
  if (entries_.size() <= kSoftLimit && !overBytes) return;
  const std::uint64_t keep = overBytes ? kKeepFramesOverBytes : kKeepFrames;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUse + keep < frame_) {
      bytes_ -= std::min(bytes_, bytesOf(it->second.image));
      destroy(it->second.image);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
