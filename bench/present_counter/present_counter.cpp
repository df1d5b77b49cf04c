// Counts a program's presented frames: preloaded into any SDL2 program, it wraps SDL_RenderPresent
// and keeps the running count in the file named by PRESENT_COUNT_FILE (one 64-bit integer, mapped
// into memory, so counting costs no system call and the file can be read while the program runs).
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

}  // namespace

extern "C" void SDL_RenderPresent(void* renderer) {
  static const PresentFn real = reinterpret_cast<PresentFn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static std::atomic<std::uint64_t>* const counter = mapCounter();
  if (real) real(renderer);
  if (counter) counter->fetch_add(1, std::memory_order_relaxed);
}
