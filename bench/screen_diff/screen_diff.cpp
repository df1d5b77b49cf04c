// Compares the PNG screenshots of two folders file by file: how many pixels differ and by how much
// at most (0..255 on a channel). Exit code 0 when every file of the first folder is in the second
// with the same size and the same pixels, else 1.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

SDL_Surface* load(const std::filesystem::path& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: screen_diff BEFORE_DIR AFTER_DIR\n");
    return 2;
  }
  std::set<std::filesystem::path> names;
  for (const auto& e : std::filesystem::directory_iterator(argv[1]))
    if (e.path().extension() == ".png") names.insert(e.path().filename());
  bool same = true;
  for (const auto& name : names) {
    SDL_Surface* a = load(std::filesystem::path(argv[1]) / name);
    SDL_Surface* b = load(std::filesystem::path(argv[2]) / name);
    if (!a || !b || a->w != b->w || a->h != b->h) {
      std::printf("%-24s cannot compare (missing, unreadable or another size)\n", name.c_str());
      same = false;
    } else {
      long differ = 0;
      int most = 0;
      for (int y = 0; y < a->h; ++y) {
        const auto* pa = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
        const auto* pb = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
          int d = 0;
          for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(pa[x + c] - pb[x + c]));
          differ += d > 0;
          most = std::max(most, d);
        }
      }
      std::printf("%-24s %8ld of %ld pixels differ, by %d at most\n", name.c_str(), differ,
                  static_cast<long>(a->w) * a->h, most);
      same = same && differ == 0;
    }
    if (a) SDL_FreeSurface(a);
    if (b) SDL_FreeSurface(b);
  }
  return same ? 0 : 1;
}
