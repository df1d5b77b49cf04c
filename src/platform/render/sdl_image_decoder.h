// Outside pictures decoded from memory with SDL2_image; works with or without a window.
#pragma once

#include "platform/engine/image_decoder.h"

namespace platform {

class SdlImageDecoder final : public engine::ImageDecoder {
 public:
  // The first picture decoded loads SDL_image and its PNG and JPEG decoders (once, whichever
  // thread decodes), not the start of the game.
  platform::Result<engine::Pixmap> decode(std::string_view bytes) const override;
};

}  // namespace platform
