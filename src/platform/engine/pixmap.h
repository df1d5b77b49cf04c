// Pixel and sample buffers made by the game's art code and handed to the renderer and the mixer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Straight (not premultiplied) RGBA, 8 bits a channel, bytes in R, G, B, A order, rows top-down.
struct Pixmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  Pixmap() = default;
  Pixmap(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Mono 16-bit PCM at 44100 Hz.
struct Pcm {
  static constexpr int kSampleRate = 44100;
  std::vector<std::int16_t> samples;
  double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

// World units per pixel at the reference size: the screen is 10 units and 1280 px tall.
inline constexpr float kPixelsPerUnit = 128.0f;

}  // namespace engine
