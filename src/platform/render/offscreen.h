// Drawing onto a surface in memory: headless runs, screenshots and render benchmarks, no display.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/draw_list.h"
#include "platform/engine/images.h"
#include "platform/log.h"
#include "platform/result.h"

namespace platform {

class Painter;

class Offscreen final : public engine::Renderer {
 public:
  // A software renderer on a width x height surface (the reference 720x1280 by default). The
  // image bank and the log must outlive it.
  static Result<std::unique_ptr<Offscreen>> open(engine::ImageBank& images, Log& log, int width = engine::kScreenWidth,
                                                 int height = engine::kScreenHeight);
  ~Offscreen() override;

  void draw(const engine::DrawList& list) override;
  // Writes what was last drawn as a PNG file; false (and the reason in `error`) when it failed.
  bool screenshot(const std::string& path, std::string* error = nullptr) const;
  // What was last drawn, as RGBA pixels.
  engine::Pixmap pixels() const;
  // The painter behind it (its cache of still items, how the last frame went).
  Painter& painter();

 private:
  struct Impl;
  explicit Offscreen(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
