// Draws written out by hand, so a seed gives the same game on every standard library.
#include "platform/engine/random.h"

namespace engine {

int Random::rangeInt(int a, int b) {
  if (b <= a) return a;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  std::uint64_t v;
  do {
    v = gen_();
  } while (v >= limit);
  return static_cast<int>(a + static_cast<std::int64_t>(v % span));
}

float Random::rangeFloat(float a, float b) {
  // 24 random bits over [0, 2^24 - 1] divided by 2^24 - 1 reaches both ends exactly.
  const std::uint64_t bits = gen_() >> 40;
  const float u = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return a + (b - a) * u;
}

}  // namespace engine
