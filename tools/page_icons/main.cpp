// hexspin-page-icons: draws the home-screen icons of the web build into a folder, with the game's
// own art: icon-192.png, icon-512.png and icon-maskable-512.png.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "art/art.h"
#include "platform/render/painter.h"

namespace {

bool write(const engine::Pixmap& picture, const std::string& file) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()), picture.width, picture.height,
                                         32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    std::cerr << "hexspin-page-icons: " << SDL_GetError() << "\n";
    return false;
  }
  std::string error;
  const bool ok = platform::Painter::savePng(surface, file, &error);
  SDL_FreeSurface(surface);
  if (!ok) std::cerr << "hexspin-page-icons: " << error << "\n";
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: hexspin-page-icons FOLDER\n";
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = write(art::appIcon(192, false), dir + "/icon-192.png") &&
                  write(art::appIcon(512, false), dir + "/icon-512.png") &&
                  write(art::appIcon(512, true), dir + "/icon-maskable-512.png");
  // Ends here: threads of the game's worker pool (which the art may have started) are not waited for.
  std::fflush(nullptr);
  std::_Exit(ok ? 0 : 1);
}
