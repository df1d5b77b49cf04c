// Contact sheets of whole screens for looking at by eye: frames grabbed offscreen, cropped,
// shrunk and laid out in a grid, written only when $HEXSPIN_SCREEN_DIR names a directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "art/png_writer.h"
#include "art/sheet.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/render/offscreen.h"

namespace sheettest {

inline std::filesystem::path screenDir() {
  const char* env = std::getenv("HEXSPIN_SCREEN_DIR");
  return env ? std::filesystem::path(env) : std::filesystem::path();
}

// The screen as the engine would draw it now.
inline engine::Pixmap grab(engine::Engine& e, platform::Log& log) {
  auto made = platform::Offscreen::open(e.images(), log);
  EXPECT_TRUE(made) << made.error();
  if (!made) return {};
  auto screen = std::move(made).value();
  screen->draw(e.drawList());
  return screen->pixels();
}

// The rows [top, bottom) of a picture, shrunk by a whole factor (a box filter).
inline engine::Pixmap cropShrink(const engine::Pixmap& p, int top, int bottom, int factor) {
  bottom = std::min(bottom, p.height);
  engine::Pixmap out(p.width / factor, (bottom - top) / factor);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int sum[4] = {};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const std::uint8_t* s = p.at(x * factor + dx, top + y * factor + dy);
          for (int c = 0; c < 4; ++c) sum[c] += s[c];
        }
      for (int c = 0; c < 4; ++c) out.at(x, y)[c] = static_cast<std::uint8_t>(sum[c] / (factor * factor));
    }
  return out;
}

// Lays the pictures in a grid, `columns` wide, with a gap, and writes the sheet.
inline void writeSheet(const std::vector<engine::Pixmap>& pictures, int columns, const std::string& name) {
  if (pictures.empty()) return;
  const int gap = 8, w = pictures[0].width, h = pictures[0].height;
  const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  art_test::Sheet sheet(columns * (w + gap) + gap, rows * (h + gap) + gap, 0x202020);
  for (std::size_t i = 0; i < pictures.size(); ++i)
    sheet.put(pictures[i], gap + static_cast<int>(i % columns) * (w + gap),
              gap + static_cast<int>(i / columns) * (h + gap));
  const std::string path = (screenDir() / name).string();
  ASSERT_TRUE(art_test::writePng(path, sheet.image())) << path;
  std::printf("sheet: %s\n", path.c_str());
}

}  // namespace sheettest
