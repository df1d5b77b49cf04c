// The painter on a surface of the window's format (X's 32-bit RGB): a frame in which the seven
// pieces of a ring shake (each turned by a new angle every frame, as a shake or a nudge turns
// them), and one in which they slide along the ring unturned; in microseconds a frame.
#include "platform/render/painter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/draw_list.h"
#include "platform/engine/images.h"
#include "platform/log.h"

namespace {

// A round stone of `size` pixels with a soft rim and a clear margin, like a piece.
engine::Pixmap stone(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  engine::Pixmap p(size, size);
  const float c = size / 2.0f, radius = size * 0.42f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
      const float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
      std::uint8_t* px = p.at(x, y);
      px[0] = static_cast<std::uint8_t>(r * (0.6f + 0.4f * y / size));
      px[1] = static_cast<std::uint8_t>(g * (0.6f + 0.4f * x / size));
      px[2] = b;
      px[3] = static_cast<std::uint8_t>(std::lround(cover * 255));
    }
  return p;
}

engine::Pixmap backdrop() {
  engine::Pixmap p(720, 1280);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      std::uint8_t* px = p.at(x, y);
      px[0] = static_cast<std::uint8_t>(x / 3);
      px[1] = static_cast<std::uint8_t>(y / 6);
      px[2] = 90;
      px[3] = 255;
    }
  return p;
}

struct Board {
  platform::Log log;
  engine::ImageBank images;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888);
  platform::Painter painter{surface, images, log};
  engine::ImageId back, pieces[3];

  Board() {
    log.toStderr(false);
    back = images.get("backdrop", backdrop);
    pieces[0] = images.get("stone-0", [] { return stone(100, 230, 80, 60); });
    pieces[1] = images.get("stone-1", [] { return stone(100, 70, 200, 90); });
    pieces[2] = images.get("stone-2", [] { return stone(100, 90, 110, 240); });
  }
  ~Board() { SDL_FreeSurface(surface); }

  // The backdrop and a ring of seven pieces at 100.7 pixels (the game's board size), each turned
  // by `turn` degrees, slid `along` of the way to the next cell.
  engine::DrawList frame(float turn, float along) const {
    engine::DrawList l;
    engine::DrawItem bg;
    bg.image = back;
    bg.size = {engine::kScreenWidth / 128.0f, engine::kScreenHeight / 128.0f};
    bg.source = 1;
    l.push_back(bg);
    const float step = 0.7867f;  // a cell apart, in world units
    for (int i = 0; i < 7; ++i) {
      engine::DrawItem d;
      d.image = pieces[i % 3];
      const float a = (i + along) * 3.14159265f / 3;
      d.center = i == 6 ? engine::Vec2{0, 0} : engine::Vec2{step * std::cos(a), step * std::sin(a)};
      d.size = {100.7f / 128, 100.7f / 128};
      d.rotation = turn * (i % 2 ? 1 : -1);
      d.source = 10 + i;
      l.push_back(d);
    }
    return l;
  }
};

void PiecesShake(benchmark::State& state) {
  Board b;
  b.painter.paintChanges(b.frame(0, 0));
  int f = 0;
  for (auto _ : state) {
    // A damped shake: never the same angle twice in a row.
    const float turn = 9.0f * std::sin(f * 0.9f) * std::exp(-0.02f * (f % 120)) + 0.01f;
    b.painter.paintChanges(b.frame(turn, 0));
    ++f;
  }
}
BENCHMARK(PiecesShake)->Unit(benchmark::kMicrosecond);

void PiecesSlide(benchmark::State& state) {
  Board b;
  b.painter.paintChanges(b.frame(0, 0));
  int f = 0;
  for (auto _ : state) {
    b.painter.paintChanges(b.frame(0, (f % 20) / 20.0f));
    ++f;
  }
}
BENCHMARK(PiecesSlide)->Unit(benchmark::kMicrosecond);

// A frame of the board and then the same with a shade of one colour over the whole screen, a
// little larger than the screen as the game's covers are (a loading cover coming up, a dialog's
// shade): the shade is drawn afresh each time it comes, as on the first frame of a scene.
void ShadeComesUp(benchmark::State& state) {
  Board b;
  const auto alpha = static_cast<std::uint8_t>(state.range(0));
  const engine::ImageId shade = b.images.get("shade", [alpha] {
    engine::Pixmap p(8, 8);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = 11, p.rgba[i + 1] = 16, p.rgba[i + 2] = 32;
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = alpha;
    return p;
  });
  const engine::DrawList bare = b.frame(0, 0);
  engine::DrawList covered = bare;
  engine::DrawItem cover;
  cover.image = shade;
  cover.size = {engine::kScreenWidth / 128.0f + 0.1f, engine::kScreenHeight / 128.0f + 0.1f};
  cover.source = 99;
  covered.push_back(cover);
  b.painter.paintChanges(bare);
  for (auto _ : state) {
    b.painter.paintChanges(covered);
    b.painter.paintChanges(bare);
  }
}
BENCHMARK(ShadeComesUp)->Arg(255)->Arg(176)->Unit(benchmark::kMicrosecond);

}  // namespace
