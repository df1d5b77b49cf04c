// Draws a draw list onto an SDL renderer: images as cached textures, text, the 9:16 letterbox.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/engine/draw_list.h"
#include "platform/engine/images.h"
#include "platform/log.h"
#include "platform/render/letterbox.h"
#include "platform/render/text_cache.h"

namespace platform {

// Once an image is a texture the bank hands its pixels over (the size stays), so every picture
// is held once, by the renderer. Images and text wholly off the picture (pages of a pager
// beside the screen) are skipped, so they are not uploaded or rasterised until they come into view.
class Painter {
 public:
  Painter(SDL_Renderer* renderer, engine::ImageBank& images, Log& log);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears the whole output to black and draws the list into the letterbox (no present).
  void paint(const engine::DrawList& list);
  // The output as it stands, written as PNG; false with a message when it could not be saved.
  bool savePng(const std::string& path, std::string* error) const;
  // An opaque surface written as PNG.
  static bool savePng(SDL_Surface* surface, const std::string& path, std::string* error);
  // The output read back as RGBA pixels.
  engine::Pixmap readPixels() const;
  Letterbox letterbox() const;
  // Textures of images and text are dropped and made again on next use (device reset).
  void forgetTextures();

 private:
  SDL_Texture* texture(engine::ImageId id);
  void drawImage(const engine::DrawItem& item, const Letterbox& box);
  void drawText(const engine::DrawItem& item, const Letterbox& box);
  // Whether output pixels x0..x1, y0..y1 all lie off the picture (the letterbox).
  bool offPicture(float x0, float y0, float x1, float y1) const;

  SDL_Renderer* renderer_;
  engine::ImageBank& images_;
  Log& log_;
  TextCache text_;
  std::vector<SDL_Texture*> textures_;  // by image id; null until first drawn
  SDL_Rect picture_{};                  // the letterbox of the list being painted
  bool uploadFailureLogged_ = false;
};

}  // namespace platform
