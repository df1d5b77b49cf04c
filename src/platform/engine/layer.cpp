// A draw layer written as its name.
#include "platform/engine/layer.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, Layer layer) { return os << layer.name(); }

}  // namespace engine
