// The baseline for window measurements: a blank SDL2 window that clears and presents every frame
// at 60 fps. With HEXSPIN_FIRST_FRAME_LOG set it logs its first present like the game does. With
// --texture it also draws one small texture a frame, which shows what a graphics driver costs as
// soon as anything textured is drawn.
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Opens one window and loops: drain events, clear, copy the texture if there is one, present, then
// sleep off what is left of a sixtieth of a second. After the first present it can print two
// times, one since the process started and one since main began. The first comes from
// /proc/self/stat and the boot clock, and is -1 when that file cannot be read or parsed.
double msSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  if (!std::getline(in, stat)) return -1;
  // The program name sits in parentheses and may itself hold spaces or a ')', so counting fields
  // is only reliable after the last one.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  // Skipping ") " makes the next word field 3, which is why the loop counts from 3 to reach the
  // start time in field 22.
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  unsigned long long startTicks = 0;
  for (int i = 3; i <= 22 && rest >> field; ++i)
    if (i == 22) startTicks = std::strtoull(field.c_str(), nullptr, 10);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // Start ticks count from boot, as CLOCK_BOOTTIME does. At 100 ticks a second, 12345 ticks are
  // 123450 ms, so the result is only good to 10 ms.
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - startTicks * 1000.0 / sysconf(_SC_CLK_TCK);
}

}  // namespace

int main(int argc, char** argv) {
  const bool textured = argc > 1 && std::string(argv[1]) == "--texture";
  const Uint64 mainStart = SDL_GetPerformanceCounter();
  const char* log = std::getenv("HEXSPIN_FIRST_FRAME_LOG");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "blank_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("blank", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // A failed window gives a null renderer too, so one check covers both.
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "blank_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* texture = nullptr;
  if (textured) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 230, 160, 0, 255));
    texture = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
  }
  bool first = true;
  const Uint64 hz = SDL_GetPerformanceFrequency();
  for (bool running = true; running;) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) running = false;
    SDL_SetRenderDrawColor(renderer, 16, 22, 38, 255);
    SDL_RenderClear(renderer);
    if (texture) {
      // Centred in 720x1280: (720 - 64) / 2 = 328 and (1280 - 64) / 2 = 608.
      const SDL_FRect dst{328, 608, 64, 64};
      SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
    if (first && log && *log) {
      std::fprintf(stderr, "first frame %.0f ms (%.1f ms after main)\n", msSinceProcessStart(),
                   (SDL_GetPerformanceCounter() - mainStart) * 1000.0 / hz);
    }
    first = false;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / hz;
    // A present that waited for vsync may have used up the frame, and then there is no delay.
    // Otherwise the rest is cut to whole milliseconds: 4.2 ms spent leaves 12.47, so it sleeps 12.
    if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
  }
  if (texture) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
