// Pictures that come from outside (a download): decoded to RGBA, refused when not a picture or too big.
#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/pixmap.h"
#include "platform/result.h"

namespace engine {

// No side of an outside picture may be longer: a bigger one counts as no picture.
inline constexpr int kMaxPictureSide = 4096;

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The size a PNG or JPEG file states in its header, without decoding it; nullopt for any other
// bytes (or a header cut short). A decoder checks it before it allocates anything, which is why
// no other format is taken: GIF, for one, may hold frames bigger than the size it states.
std::optional<PictureSize> encodedPictureSize(std::string_view bytes);

// Whether a PNG or JPEG file is whole: its chunks run to IEND, or its markers and scans to EOI. A
// file cut short on the way decodes as a partial picture with the rest blank; it is refused.
bool encodedPictureIsWhole(std::string_view bytes);

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // Safe from any thread. An error for bytes that are no PNG or JPEG, for a picture with a
  // side over kMaxPictureSide, one cut short, or one that does not decode.
  virtual platform::Result<Pixmap> decode(std::string_view bytes) const = 0;
};

}  // namespace engine
