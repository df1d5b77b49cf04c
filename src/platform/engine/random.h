// The one seeded uniform generator every random draw of the game goes through.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}

  // Uniform integer in [a, b): includes a, excludes b. Gives a when the range is empty.
  int rangeInt(int a, int b);
  // Uniform fraction in [a, b]: both ends included.
  float rangeFloat(float a, float b);

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
