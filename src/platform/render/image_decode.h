// Pictures from memory through SDL2_image, for images that come over the network.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/pixmap.h"

namespace platform {

inline constexpr int kMaxDecodedSide = 4096;

// The picture in `bytes` (PNG, JPEG, ...) as straight RGBA; nothing when the bytes are no image or
// a side is over kMaxDecodedSide pixels.
std::optional<engine::Pixmap> decodeImage(const std::string& bytes);

}  // namespace platform
