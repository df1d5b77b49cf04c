// Screenshots as PNG files: opaque RGB, written row by row through zlib.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Writes width x height pixels (RGBA bytes, rows `pitch` bytes apart, alpha ignored: screenshots
// are opaque) to `path` as an RGB PNG. False, and the reason in `error`, when it could not.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, int pitch, std::string* error);

}  // namespace platform
