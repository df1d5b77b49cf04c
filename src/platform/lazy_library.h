// A shared library loaded the first time one of its functions is called, not when the program
// starts: the libraries the first frame does not need (curl, SDL_mixer, SDL_image and theirs) cost
// the dynamic loader tens of milliseconds before main otherwise.
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace platform {

class LazyLibrary {
 public:
  // `soname` as the dynamic loader finds it ("libcurl.so.4"). The environment variable named
  // `instead`, when set, names the file loaded in its place (a build of one's own, or a missing
  // one to see the game go on without it).
  LazyLibrary(const char* soname, const char* instead) : soname_(soname) {
    if (const char* chosen = instead ? std::getenv(instead) : nullptr; chosen && *chosen) soname_ = chosen;
  }
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // The function of that name (its type F, as the library's header declares it), loading the
  // library first; nullptr when the library or the function is not there.
  template <class F>
  F* function(const char* name) {
    load();
    return handle_ ? reinterpret_cast<F*>(dlsym(handle_, name)) : nullptr;
  }
  // Loads it now (from any thread; once); false when it cannot be loaded.
  bool load() {
    std::call_once(once_, [this] {
      handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle_) {
        const char* why = dlerror();
        error_ = std::string("cannot load ") + soname_ + (why ? std::string(": ") + why : std::string());
      }
    });
    return handle_ != nullptr;
  }
  // Why it could not be loaded (after load() gave false).
  const std::string& error() const { return error_; }

 private:
  std::string soname_;
  std::once_flag once_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform
