// In a browser the services are the page's own origin (the static server and any host that serves
// the game put them there). Without a page (the game run by node) there are none.
#include "app/local_services.h"

#include <emscripten.h>

#include <cstdlib>

namespace app {

struct LocalServices::Impl {
  std::string origin;
};

LocalServices::LocalServices() : impl_(std::make_unique<Impl>()) {}
LocalServices::~LocalServices() = default;

bool LocalServices::start(const std::string&, const std::string& key) {
  key_ = key;
  // clang-format off
  char* origin = reinterpret_cast<char*>(MAIN_THREAD_EM_ASM_INT({
    if (typeof location === 'undefined' || !/^https?:$/.test(location.protocol)) return 0;
    return allocateUTF8(location.origin);
  }));
  // clang-format on
  if (!origin) {
    error_ = "no page to take the services from";
    return false;
  }
  impl_->origin = origin;
  std::free(origin);
  // clang-format off
  char* pageKey = reinterpret_cast<char*>(MAIN_THREAD_EM_ASM_INT({
    return typeof Module['servicesKey'] === 'string' ? allocateUTF8(Module['servicesKey']) : 0;
  }));
  // clang-format on
  if (pageKey) {
    key_ = pageKey;
    std::free(pageKey);
  }
  return true;
}

std::string LocalServices::baseUrl() const { return impl_->origin; }

void LocalServices::stop() {}

}  // namespace app
