// Text drawn with SDL2_ttf and DejaVu Sans into white textures, cached, with a soft shadow.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/log.h"

namespace platform {

// One piece of text as white pixels (tinted at draw time) and, optionally, its blurred shadow.
struct TextImage {
  SDL_Texture* text = nullptr;
  SDL_Texture* shadow = nullptr;  // larger than the text by `shadowPad` on every side
  int width = 0;
  int height = 0;
  int shadowPad = 0;
};

// Lines break at "\n" and, when `wrapPixels` is above 0, between words so no line is wider than
// that (a single longer word keeps its own line). Lines are aligned within the block.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, Log& log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // nullptr when the text is empty or cannot be drawn (no font: logged once).
  const TextImage* get(const std::string& text, int pixelSize, bool bold, engine::Align align, int wrapPixels,
                       bool shadow);
  // Forgets text not drawn for a while, so changing labels (counters, timers) do not pile up.
  void endFrame();
  // Drops every texture (the renderer's output changed size or was lost).
  void clear();

 private:
  struct Entry {
    TextImage image;
    std::uint64_t lastUse = 0;
  };
  TTF_Font* font(int pixelSize, bool bold);
  std::vector<std::string> breakLines(TTF_Font* f, const std::string& text, int wrapPixels) const;
  bool render(const std::string& text, int pixelSize, bool bold, engine::Align align, int wrapPixels, bool shadow,
              TextImage& out);
  static void destroy(TextImage& image);

  SDL_Renderer* renderer_;
  Log& log_;
  bool ttfReady_ = false;
  bool fontMissingLogged_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace platform
