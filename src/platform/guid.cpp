// Version-4 GUIDs from the operating system's random source, never from the game's seeded
// generator.
#include "platform/guid.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <random>

namespace platform {
namespace {

// A generator seeded once per thread from std::random_device, so identifiers differ between runs
// even when the game itself runs with a fixed seed.
std::mt19937_64& guidGenerator() {
  thread_local std::mt19937_64 generator = [] {
    std::array<std::uint32_t, 8> seed{};
    try {
      std::random_device device;
      for (auto& word : seed) word = device();
    } catch (...) {
      // No random source on this machine: the clock and an address still differ between runs.
      const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
      seed[0] = static_cast<std::uint32_t>(ticks);
      seed[1] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32);
      seed[2] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&seed));
    }
    std::seed_seq sequence(seed.begin(), seed.end());
    return std::mt19937_64(sequence);
  }();
  return generator;
}

}  // namespace

std::string newGuid() {
  std::array<std::uint8_t, 16> bytes{};
  auto& generator = guidGenerator();
  for (std::size_t i = 0; i < bytes.size(); i += 8) {
    const std::uint64_t word = generator();
    for (std::size_t k = 0; k < 8; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant

  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0F]);
  }
  return text;
}

}  // namespace platform
