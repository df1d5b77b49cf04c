// Asks the page to keep the store's folder (store_keep.js), on the page's main thread, which owns
// the file system, whichever thread committed.
#include "platform/store/store_keep.h"

#include <emscripten.h>

namespace platform {

void keepCommitted(const std::string&) {
  // clang-format off
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module['hexspinKeepStore']) Module['hexspinKeepStore']();
  });
  // clang-format on
}

}  // namespace platform
