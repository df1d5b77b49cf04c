// A seeded uniform random source of the tests' own, so the rules' tests need no engine. It draws
// exactly as the game's generator does (rejection sampling over a 64-bit Mersenne twister), so a
// seed named below gives the layouts the game gives for it.
#pragma once

#include <cstdint>
#include <random>

#include "board/pattern_generator.h"

namespace boardtest {

class SeededSource final : public board::RandomSource {
 public:
  explicit SeededSource(std::uint64_t seed) : gen_(seed) {}
  int rangeInt(int a, int b) override {
    if (b <= a) return a;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    for (;;) {
      const std::uint64_t v = gen_();
      if (v < limit) return static_cast<int>(a + static_cast<std::int64_t>(v % span));
    }
  }

 private:
  std::mt19937_64 gen_;
};

}  // namespace boardtest
