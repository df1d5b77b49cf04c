// The pictures the stand-in hosts: a friendly face for each account, drawn from its name's hash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct Rgba {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, 4 bytes a pixel
};

// A square avatar of `side` pixels: background, hair, skin and shirt colours chosen by `seed`.
Rgba drawAvatar(const std::string& seed, int side);
// The PNG file of an image (8-bit RGBA, zlib through the system's zlib).
std::string encodePng(const Rgba& image);

}  // namespace standin
