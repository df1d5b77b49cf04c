// Counts a program's presented frames: preloaded into any SDL2 program, it wraps SDL_RenderPresent
// and the updates of a window's own surface, and keeps the running count in the file named by PRESENT_COUNT_FILE (one
// 64-bit integer, mapped into memory, so counting costs no system call and the file can be read while the program
// runs).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

using PresentFn = void (*)(void*);

std::atomic<std::uint64_t>* mapCounter() {
  const char* path = std::getenv("PRESENT_COUNT_FILE");
  if (!path || !*path) return nullptr;
  const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return nullptr;
  void* p = nullptr;
  if (ftruncate(fd, sizeof(std::uint64_t)) == 0)
    p = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return p == MAP_FAILED || !p ? nullptr : static_cast<std::atomic<std::uint64_t>*>(p);
}

std::atomic<std::uint64_t>* counter() {
  static std::atomic<std::uint64_t>* const c = mapCounter();
  return c;
}

void count() {
  if (auto* c = counter()) c->fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// A renderer's present, and the two ways a program sends its window's own surface (whole, or
// just some rectangles of it): each is one frame shown. SDL's own calls between them (its
// software renderer presenting through the surface) stay inside the library and are not seen.
extern "C" void SDL_RenderPresent(void* renderer) {
  static const PresentFn real = reinterpret_cast<PresentFn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (real) real(renderer);
  count();
}

extern "C" int SDL_UpdateWindowSurface(void* window) {
  using Fn = int (*)(void*);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
  const int rc = real ? real(window) : -1;
  count();
  return rc;
}

extern "C" int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count_) {
  using Fn = int (*)(void*, const void*, int);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
  const int rc = real ? real(window, rects, count_) : -1;
  count();
  return rc;
}
