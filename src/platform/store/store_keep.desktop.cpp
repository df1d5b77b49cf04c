/*
 * Fills the after-commit hook with an empty body, ignoring the path.
 */
#include "platform/store/store_keep.h"

namespace platform {

void keepCommitted(const std::string&) {}

}  // namespace platform
