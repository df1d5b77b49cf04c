// The window's surface comes and goes under the painter: SDL frees it when it makes the next one
// (a resize, fullscreen on and off), so the painter must never read the last one again.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/draw_list.h"
#include "platform/engine/images.h"
#include "platform/log.h"
#include "platform/render/painter.h"

namespace {

engine::Pixmap white(int size) {
  engine::Pixmap p(size, size);
  for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = 255;
  return p;
}

TEST(PainterTarget, ANewSurfaceAfterTheLastWasFreedIsDrawnWhole) {
  platform::Log log;
  log.toStderr(false);
  engine::ImageBank images;
  const auto id = images.get("white", [] { return white(16); });
  engine::DrawItem item;
  item.image = id;
  item.size = {2, 2};
  item.source = 1;
  SDL_Surface* first = SDL_CreateRGBSurfaceWithFormat(0, 180, 320, 32, SDL_PIXELFORMAT_RGB888);
  platform::Painter painter(first, images, log);
  painter.paintChanges({item});
  // Freed before the next one comes, as SDL does; under the address checker any read of it fails.
  SDL_FreeSurface(first);
  for (const auto& [w, h] : {std::pair{360, 640}, std::pair{360, 640}, std::pair{200, 300}}) {
    SDL_Surface* next = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    painter.setTarget(next);
    const auto regions = painter.paintChanges({item});
    ASSERT_EQ(regions.size(), 1u) << w << "x" << h;
    EXPECT_EQ(regions[0].w, w) << "a new surface holds nothing yet: drawn whole";
    EXPECT_EQ(regions[0].h, h);
    const engine::Pixmap p = painter.readPixels();
    EXPECT_EQ(p.at(w / 2, h / 2)[0], 255) << "the item lands in the middle";
    painter.setTarget(nullptr);
    SDL_FreeSurface(next);
  }
}

}  // namespace
