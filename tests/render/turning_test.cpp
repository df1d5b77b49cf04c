// Turned and mirrored images land where SDL's software renderer has always put them: the same
// corner cut to whole pixels, the same centre, the same sampling of the straight pixels at pixel
// centres, so a shake or a nudge looks as it did; and the window's pixel order gives the same
// picture as the offscreen one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/engine/draw_list.h"
#include "platform/engine/images.h"
#include "platform/log.h"
#include "platform/render/offscreen.h"
#include "platform/render/painter.h"

namespace {

using engine::DrawItem;
using engine::Pixmap;

constexpr int kW = 180, kH = 320;
constexpr float kPpu = kH / engine::kWorldHeight;  // 32 pixels a world unit

// A soft-edged disc in two colours (left and right halves) with `margin` clear pixels all round.
Pixmap disc(int size, int margin) {
  Pixmap p(size, size);
  const float c = size / 2.0f, radius = size / 2.0f - margin;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
      std::uint8_t* px = p.at(x, y);
      const bool left = x < size / 2;
      px[0] = left ? 240 : 40;
      px[1] = static_cast<std::uint8_t>(60 + 150 * y / size);
      px[2] = left ? 30 : 220;
      px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * 255));
      if (px[3] == 0) px[0] = px[1] = px[2] = 0;
    }
  return p;
}

// A backdrop of stripes, so what the turned image covers and lets through both show.
Pixmap stripes() {
  Pixmap p(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint8_t* px = p.at(x, y);
      px[0] = static_cast<std::uint8_t>((x / 5) % 2 ? 200 : 20);
      px[1] = static_cast<std::uint8_t>(y * 255 / kH);
      px[2] = 120;
      px[3] = 255;
    }
  return p;
}

struct Turn {
  const char* name;
  float x, y, size;  // world units
  float degrees;
  bool flip;
  engine::Color color;
};

// What the painter draws through SDL's software renderer (the way of the accelerated window, and
// the way turned items were always drawn), in R, G, B, A.
Pixmap sdlReference(engine::ImageBank& images, platform::Log& log, const std::vector<DrawItem>& list) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  Pixmap out;
  {
    platform::Painter painter(r, images, log, SDL_PIXELFORMAT_RGBA32);
    painter.paint(list);
    SDL_RenderFlush(r);
    out = painter.readPixels();
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
  return out;
}

struct Difference {
  int most = 0;      // the largest difference of a channel
  long beyond4 = 0;  // pixels with a channel more than 4 apart
};

Difference compare(const Pixmap& a, const Pixmap& b) {
  Difference d;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    d.most = std::max(d.most, most);
    d.beyond4 += most > 4;
  }
  return d;
}

class Turning : public ::testing::Test {
 protected:
  void SetUp() override {
    log.toStderr(false);
    back = images.get("stripes", stripes);
    art = images.get("disc", [] { return disc(40, 3); });
    big = images.get("disc-big", [] { return disc(100, 8); });
    // Solid to its edges: nothing of it may show past its outermost pixels. (One corner pixel
    // is a shade short of opaque, so the renderer blends it too rather than copying it.)
    tile = images.get("tile", [] {
      Pixmap p = disc(37, 0);
      for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
      p.rgba[3] = 250;
      return p;
    });
  }
  std::vector<DrawItem> list(engine::ImageId id, const Turn& t) const {
    DrawItem bg;
    bg.image = back;
    bg.size = {engine::kWorldWidth, engine::kWorldHeight};
    bg.source = 1;
    DrawItem d;
    d.image = id;
    d.center = {t.x, t.y};
    d.size = {t.size, t.size};
    d.rotation = t.degrees;
    d.flipX = t.flip;
    d.color = t.color;
    d.source = 2;
    return {bg, d};
  }

  platform::Log log;
  engine::ImageBank images;
  engine::ImageId back, art, big, tile;
};

const Turn kTurns[] = {
    {"one to one, a small shake", 0, 0, 40 / kPpu, 6.19f, false, {1, 1, 1, 1}},
    {"one to one, the other way", 1.3f, -2.1f, 40 / kPpu, -8.7f, false, {1, 1, 1, 1}},
    {"at a fraction of a pixel", 0.37f, 0.81f, 40 / kPpu, 33, false, {1, 1, 1, 1}},
    {"a quarter turn", -1.1f, 3.05f, 40 / kPpu, 90, false, {1, 1, 1, 1}},
    {"a half turn, mirrored", 0.52f, -3.4f, 40 / kPpu, 180, true, {1, 1, 1, 1}},
    {"mirrored, not turned", -2.2f, 1.7f, 40 / kPpu, 0, true, {1, 1, 1, 1}},
    {"mirrored and turned", 2.1f, 3.3f, 40 / kPpu, -21, true, {1, 1, 1, 1}},
    {"shrunk while it turns", 0.2f, -0.3f, 0.83f, 12.5f, false, {1, 1, 1, 1}},
    {"grown while it turns", -0.61f, -2.9f, 3.1f, -47, false, {1, 1, 1, 1}},
    {"faded", 0.9f, 2.2f, 40 / kPpu, 17, false, {1, 1, 1, 0.5f}},
    {"tinted", -0.4f, -1.2f, 40 / kPpu, -4, false, {1, 0.6f, 0.2f, 0.8f}},
    {"a nudge, shrunk to about half", -1.9f, -4.1f, 58.8f / kPpu, 1.4f, false, {1, 1, 1, 1}},
    {"a nudge barely begun", -1.2f + 0.4f / kPpu, -2.5f, 37 / kPpu, 0.000959f, false, {1, 1, 1, 1}},
    {"reaching off the picture", -2.7f, 4.83f, 40 / kPpu, 28, false, {1, 1, 1, 1}},
};

TEST_F(Turning, LandsWhereSdlsSoftwareRendererPutsIt) {
  for (const Turn& t : kTurns) {
    for (const auto& [id, from] :
         {std::pair{art, ""}, std::pair{big, ", from a larger image"}, std::pair{tile, ", solid to its edges"}}) {
      auto made = platform::Offscreen::open(images, log, kW, kH);
      ASSERT_TRUE(made);
      auto& screen = *made.value();
      screen.draw(list(id, t));
      const Pixmap ours = screen.pixels();
      const Pixmap theirs = sdlReference(images, log, list(id, t));
      const Difference d = compare(ours, theirs);
      const std::string what = std::string(t.name) + from;
      // Blending rounds a few levels apart, and a sample right on the image's edge may fall in
      // or out; half a pixel's misplacement would differ by far more all along the edges.
      EXPECT_LE(d.beyond4, 4) << what;
    }
  }
}

TEST_F(Turning, TheWindowsPixelOrderGivesTheSamePicture) {
  // The window's surface keeps blue first (X's RGB), the offscreen one red first: every turned,
  // scaled and tinted item composites to the same colours in both.
  for (const Turn& t : kTurns) {
    auto made = platform::Offscreen::open(images, log, kW, kH);
    ASSERT_TRUE(made);
    made.value()->draw(list(big, t));
    const Pixmap offscreen = made.value()->pixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    {
      platform::Painter painter(surface, images, log);
      painter.paintChanges(list(big, t));
      const Pixmap window = painter.readPixels();
      EXPECT_EQ(compare(offscreen, window).most, 0) << t.name;
    }
    SDL_FreeSurface(surface);
  }
}

}  // namespace
