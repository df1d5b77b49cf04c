// A piece kind: a tag that says what the piece is, and the image it shows.
#pragma once

#include <string>
#include <utility>

#include "platform/engine/images.h"

namespace board {

// The tag every filler kind bears; no target kind bears it.
inline constexpr const char* kFillerTag = "relleno";

// Kinds are told apart by tag alone; the image is decoration.
struct Chobi {
  std::string tag;
  engine::ImageId sprite;

  Chobi() = default;
  Chobi(std::string pTag, engine::ImageId pSprite) : tag(std::move(pTag)), sprite(pSprite) {}

  bool isFiller() const { return tag == kFillerTag; }
};

}  // namespace board
