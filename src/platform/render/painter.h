// Draws a draw list onto an SDL renderer: images as cached textures, text, the 9:16 letterbox.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/draw_list.h"
#include "platform/engine/images.h"
#include "platform/log.h"
#include "platform/render/damage.h"
#include "platform/render/letterbox.h"
#include "platform/render/still_layers.h"
#include "platform/render/text_cache.h"

union pixman_image;

namespace platform {

// Once an image is a texture the bank hands its pixels over (the size stays), so every picture
// is held once, by the renderer. Images and text wholly off the picture (pages of a pager
// beside the screen) are skipped, so they are not uploaded or rasterised until they come into view.
//
// The items that stay still from frame to frame are drawn once into a picture the size of the
// output (one texture: 3.7 MB at 720x1280), and a frame is that picture and the items that move
// (StillLayers says which, and when the picture must be made again). Opaque images drawn fully
// opaque are copied without blending.
//
// Image textures are what one screen needs: before a list is drawn, textures of images it does
// not show go until those left over take at most kSpareTextureBytes, the longest unshown first
// (the bank draws them again if they come back), so a new scene's pictures never sit beside all
// of the last one's.
//
// On a surface (a window's own, an offscreen one) the painter needs no renderer where the build
// has pixman: it composites onto the surface's pixels itself, each image held once as
// premultiplied pixels in the surface's order of red and blue (the bank's own buffer, converted
// in place), opaque ones copied; one drawn at another size is stretched once to that size and
// kept while the screen shows it; turned ones are sampled through pixman's transform as they
// are composited. An image of one colour throughout (a shade over the screen) is never
// stretched: drawn at any size it is that colour, filled in.
class Painter {
 public:
  static constexpr std::size_t kSpareTextureBytes = std::size_t{4} << 20;
  // Drawing in software, an image drawn at another size than its own is drawn through a copy at
  // that size, kept up to this many bytes beside one copy the size of the whole picture (the sizes
  // an image passed through go first, then the longest unused).
  static constexpr std::size_t kScaledBytes = std::size_t{6} << 20;

  // `pictureFormat` is the pixel format of the output, which the picture of still items takes;
  // `textureFormat` that of image textures. In software, textures whose colours sit where the
  // output's do are blended onto it by SDL's fast blitters.
  Painter(SDL_Renderer* renderer, engine::ImageBank& images, Log& log, Uint32 pictureFormat = SDL_PIXELFORMAT_ARGB8888,
          Uint32 textureFormat = SDL_PIXELFORMAT_RGBA32);
  // Composites onto `target`'s pixels (32 bits a pixel, RGB888/XRGB8888, ARGB8888, BGR888,
  // ABGR8888 or RGBA32); only where compositesOnSurfaces().
  Painter(SDL_Surface* target, engine::ImageBank& images, Log& log);
  ~Painter();
  // Whether this build composites onto surfaces itself (with pixman).
  static bool compositesOnSurfaces();
  // The surface to draw on from now on (a window's surface made again after a resize); a new
  // one is drawn whole.
  void setTarget(SDL_Surface* target);
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears the whole output to black and draws the list into the letterbox (no present).
  void paint(const engine::DrawList& list);
  // For an output that keeps its pixels from one paint to the next (a window's own surface, an
  // offscreen surface): draws only the regions where the list differs from the last one painted
  // and says which they are (none when nothing changed; the whole output after outputLost()).
  std::vector<PixelRect> paintChanges(const engine::DrawList& list);
  // The output's pixels are no longer the last paint's (exposed, resized, drawn over).
  void outputLost() { damage_.forget(); }
  // The output as it stands, written as PNG; false with a message when it could not be saved.
  bool savePng(const std::string& path, std::string* error) const;
  // An opaque surface written as PNG.
  static bool savePng(SDL_Surface* surface, const std::string& path, std::string* error);
  // The output read back as RGBA pixels.
  engine::Pixmap readPixels() const;
  Letterbox letterbox() const;
  // Textures of images and text are dropped and made again on next use (device reset).
  void forgetTextures();
  // Without the picture of still items every frame draws every item (for comparisons).
  void setStillCache(bool on) { stillCache_ = on; }
  // How the last paint went: the items drawn one by one, whether the picture of still items was
  // under them, and whether it was made again for this paint.
  struct FrameStats {
    int itemsDrawn = 0;
    bool fromPicture = false;
    bool pictureMade = false;
    long long pixelsDrawn = 0;  // the area of the regions drawn
  };
  const FrameStats& lastFrame() const { return stats_; }
  // Bytes of image textures held, and of those the last list showed.
  std::size_t textureBytes() const { return textureBytes_; }
  std::size_t shownTextureBytes() const { return shownBytes_; }
  // Bytes of the copies of images stretched to the sizes they are drawn at (on a surface).
  std::size_t stretchedBytes() const;

 private:
  SDL_Texture* texture(engine::ImageId id);
  void drawImage(const engine::DrawItem& item, const Letterbox& box);
  void drawText(const engine::DrawItem& item, const Letterbox& box);
  // The item's text picture and where its top-left corner lands in whole output pixels; null when
  // it draws nothing or lies wholly off the picture.
  const TextImage* placeText(const engine::DrawItem& item, const Letterbox& box, int& x, int& y);
  void drawItem(const engine::DrawItem& item, const Letterbox& box);
  // Whether a clipped draw of the item gives the same pixels as the whole draw: a one to one copy.
  bool cutExactly(const engine::DrawItem& item, const Letterbox& box) const;
  // Where the item would land in output pixels (with the shadow's margin for text); empty when it
  // draws nothing.
  PixelBox bounds(const engine::DrawItem& item, const Letterbox& box);
  // The picture of still items, made for the output's size; null when the renderer cannot draw
  // into textures.
  SDL_Texture* stillPicture(int width, int height);
  // Marks the list's images as shown by this paint and lets textures of images not shown go
  // until those fit in kSpareTextureBytes.
  void trimTextures(const engine::DrawList& list);
  bool hasTexture(int id) const;
  void dropTexture(int id);
  // Drawing onto a surface with pixman.
  pixman_image* picture(engine::ImageId id);
  void compositeImage(const engine::DrawItem& item, const Letterbox& box);
  void compositeText(const engine::DrawItem& item, const Letterbox& box);
  // `src` (premultiplied, `opaque` when every pixel is) into dest_ at x, y (w x h), tinted by
  // `color`, from its point sx, sy on (one to one unless the image carries a transform).
  void composite(pixman_image* src, bool opaque, int x, int y, int w, int h, const engine::Color& color, int sx = 0,
                 int sy = 0);
  // The output, the picture of still items or nothing to draw onto; clip within it (null: none).
  void drawOnto(pixman_image* dest);
  void clipTo(const SDL_Rect* clip);
  void fillBlack(const SDL_Rect* area);
  void copyStill(const SDL_Rect* area);
  void releaseSurfaceImages();
  // The image at `width` x `height`, made from its texture once and kept while it is drawn.
  SDL_Texture* scaledTexture(engine::ImageId id, SDL_Texture* source, int width, int height);
  // Lets scaled copies not drawn by this paint go until the rest fit in kScaledBytes and a
  // picture's worth.
  void trimScaled();
  // Whether output pixels x0..x1, y0..y1 all lie off the picture (the letterbox).
  bool offPicture(float x0, float y0, float x1, float y1) const;

  SDL_Renderer* renderer_;
  engine::ImageBank& images_;
  Log& log_;
  TextCache text_;
  std::vector<SDL_Texture*> textures_;  // by image id; null until first drawn
  std::vector<bool> opaque_;            // by image id: every pixel fully opaque
  std::vector<std::uint64_t> shownAt_;  // by image id: the last paint whose list showed it
  std::size_t textureBytes_ = 0;
  std::size_t shownBytes_ = 0;
  std::uint64_t paints_ = 0;
  // On a surface: what is drawn onto and how, the images as premultiplied pixels by image id.
  SDL_Surface* target_ = nullptr;
  int targetWidth_ = 0, targetHeight_ = 0;  // of the last surface drawn onto
  Uint32 targetFormat_ = 0;
  pixman_image* output_ = nullptr;
  pixman_image* dest_ = nullptr;
  int pixelFormat_ = 0;  // pixman's code for the target's pixels and the images'
  bool redFirst_ = false;
  struct Picture {
    engine::Pixmap pixels;
    pixman_image* image = nullptr;
  };
  std::vector<Picture> pictures_;
  pixman_image* stillImage_ = nullptr;
  std::vector<std::uint32_t> stillPixels_;
  std::vector<std::uint32_t> scratch_;      // a tinted item before it goes on
  std::vector<std::uint32_t> turnScratch_;  // a turned item before it goes on
  // Images drawn at another size than their own, premultiplied at that size, kept while the
  // screen shows them.
  struct Stretched {
    std::vector<std::uint32_t> pixels;
    pixman_image* image = nullptr;
    std::uint64_t usedAt = 0;
    bool clearRim = false;  // straight: its outermost pixels are all clear
  };
  std::unordered_map<std::uint64_t, Stretched> stretched_;
  void dropStretched(bool all);
  // Images in straight alpha, R, G, B, A, kept while this paint and the next stretch them.
  struct Straight {
    engine::Pixmap pixels;
    std::uint64_t usedAt = 0;
  };
  std::unordered_map<int, Straight> straight_;
  // By image id, whether its picture stays beside its stretched copies: not yet known, let go
  // once (it was drawn only stretched, to one size), or kept (drawn at its own size, turned, or
  // wanted again after it was let go).
  enum class Whole : std::uint8_t { Unknown, LetGo, Kept };
  std::vector<Whole> heldWhole_;
  // By image id, once its picture was made: kOneColour and its premultiplied R, G, B, A (one
  // byte each, red highest) when every pixel is the same, else 0.
  static constexpr std::uint64_t kOneColour = std::uint64_t{1} << 32;
  std::vector<std::uint64_t> oneColour_;
  // Fills the rectangle with the colour of an image of one colour, tinted, as drawing the image
  // stretched to it would.
  void fillWith(std::uint64_t colour, int x, int y, int w, int h, const engine::Color& tint);
  // The image at `iw` x `ih`, stretched once and kept while the screen shows it: premultiplied in
  // the output's order, or `straight` (R, G, B, A) for turning.
  pixman_image* stretched(int id, pixman_image* src, int iw, int ih, bool straight);
  // Where a turned image of `iw` x `ih` ends, as a mask; kept by size while turned items use it.
  struct Cut {
    std::vector<std::uint8_t> bytes;
    pixman_image* image = nullptr;
    std::uint64_t usedAt = 0;
  };
  std::unordered_map<std::uint64_t, Cut> cuts_;
  pixman_image* cutMask(int iw, int ih);
  void dropCuts(bool all);
  void turnImage(const engine::DrawItem& item, const Letterbox& box, pixman_image* src);
  // The image in straight alpha, R, G, B, A, kept while this paint and the next draw it.
  const engine::Pixmap& straightOf(int id, pixman_image* src);
  SDL_Rect clip_{};
  bool clipped_ = false;
  StillLayers still_;
  Damage damage_;
  bool software_ = false;  // SDL's software renderer
  struct Scaled {
    SDL_Texture* texture = nullptr;
    std::uint64_t usedAt = 0;
    std::size_t bytes = 0;
  };
  std::unordered_map<std::uint64_t, Scaled> scaled_;  // by image id, width and height
  std::size_t scaledBytes_ = 0;
  SDL_Texture* stillTexture_ = nullptr;
  int stillWidth_ = 0, stillHeight_ = 0;
  Uint32 pictureFormat_;
  Uint32 textureFormat_;
  bool stillCache_ = true;
  bool stillFresh_ = false;  // the picture texture was just made and holds nothing yet
  FrameStats stats_;         // what the last list painted cost (lastFrame())
  SDL_Rect picture_{};       // the letterbox of the list being painted
  bool uploadFailureLogged_ = false;
};

}  // namespace platform
