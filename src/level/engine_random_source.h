// The engine's one seeded generator as the random source the level generator draws from.
#pragma once

#include "board/pattern_generator.h"
#include "platform/engine/random.h"

namespace level {

class EngineRandomSource final : public board::RandomSource {
 public:
  explicit EngineRandomSource(engine::Random& random) : random_(random) {}
  int rangeInt(int a, int b) override { return random_.rangeInt(a, b); }

 private:
  engine::Random& random_;
};

}  // namespace level
