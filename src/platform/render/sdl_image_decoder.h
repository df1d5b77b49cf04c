// Outside pictures decoded from memory with SDL2_image; works with or without a window.
#pragma once

#include "platform/engine/image_decoder.h"

namespace platform {

class SdlImageDecoder final : public engine::ImageDecoder {
 public:
  // Loads the PNG and JPEG decoders once, so that decoding on other threads starts nothing.
  SdlImageDecoder();
  platform::Result<engine::Pixmap> decode(std::string_view bytes) const override;
};

}  // namespace platform
