// Text drawn with SDL2_ttf and DejaVu Sans into white textures, cached, with a soft shadow.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace platform {

// One piece of text as white pixels (tinted at draw time), laid over its soft black shadow when
// it has one: one texture either way, the text block at (left, top) inside it. Without a renderer
// the picture is `pixels` instead: premultiplied, row by row, each a grey the same in every
// channel, so it reads the same in any order of red, green and blue.
struct TextImage {
  SDL_Texture* texture = nullptr;
  std::vector<std::uint32_t> pixels;
  int width = 0;  // the text block, which alignment places
  int height = 0;
  int left = 0;  // where the block sits in the texture
  int top = 0;
  int textureWidth = 0;
  int textureHeight = 0;
};

// Lines break at "\n" and, when `wrapPixels` is above 0, between words so no line is wider than
// that (a single longer word keeps its own line). Lines are aligned within the block.
class TextCache {
 public:
  // Without a renderer, texts are pixels (TextImage::pixels) for whoever composites them.
  TextCache(SDL_Renderer* renderer, Log& log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // nullptr when the text is empty or cannot be drawn (no font: logged once).
  const TextImage* get(const std::string& text, int pixelSize, bool bold, engine::Align align, int wrapPixels,
                       bool shadow);
  // The size in pixels get() gives the block (false when it cannot be drawn), without drawing it
  // when it is not drawn yet: text that lies wholly off the picture is never rasterised.
  bool measure(const std::string& text, int pixelSize, bool bold, engine::Align align, int wrapPixels, bool shadow,
               int& width, int& height);
  // Forgets text not drawn for a while, so changing labels (counters, timers) do not pile up.
  void endFrame();
  // Drops every texture (the renderer's output changed size or was lost).
  void clear();
  // Bytes of text pictures held.
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    TextImage image;
    std::uint64_t lastUse = 0;
  };
  static std::string keyOf(const std::string& text, int pixelSize, bool bold, engine::Align align, int wrapPixels,
                           bool shadow);
  TTF_Font* font(int pixelSize, bool bold);
  std::vector<std::string> breakLines(TTF_Font* f, const std::string& text, int wrapPixels) const;
  bool render(const std::string& text, int pixelSize, bool bold, engine::Align align, int wrapPixels, bool shadow,
              TextImage& out);
  static void destroy(TextImage& image);

  SDL_Renderer* renderer_;
  Log& log_;
  bool ttfReady_ = false;
  bool fontMissingLogged_ = false;
  // One font a weight, set to whichever size is asked for: all sizes share one face and its
  // tables instead of loading the font file again for every size.
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;
  };
  Face faces_[2];  // regular, bold
  std::unordered_map<std::string, Entry> entries_;
  // Sizes measured of texts not drawn yet.
  std::unordered_map<std::string, std::pair<int, int>> measured_;
  // Each (text coverage, shadow coverage) pair as a pixel, worked out when first met.
  std::vector<std::uint32_t> shadowTable_;
  std::uint64_t frame_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace platform
