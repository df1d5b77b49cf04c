// A set of 64-bit layout keys in one flat array (open addressing, linear probing, at most three
// quarters full): what a search keeps to see each layout once, at 8 to 11 bytes a key and never a
// node allocated.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace board {

class KeySet {
 public:
  // Empties the set and makes room for `expected` keys without growing (the array is kept when
  // it is large enough already).
  void reset(std::size_t expected) {
    std::size_t size = 16;
    while (size * 3 < expected * 4) size *= 2;
    if (slots_.size() < size || slots_.size() > size * 4)
      slots_.assign(size, kEmpty);
    else
      std::fill(slots_.begin(), slots_.end(), kEmpty);
    count_ = 0;
    hasZero_ = false;
  }
  // True when the key was not in the set (and now is).
  bool insert(std::uint64_t key) {
    if (key == kEmpty) {
      const bool added = !hasZero_;
      hasZero_ = true;
      return added;
    }
    if (slots_.empty() || (count_ + 1) * 4 > slots_.size() * 3) grow();
    for (std::size_t at = slot(key);; at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at] == key) return false;
      if (slots_[at] == kEmpty) {
        slots_[at] = key;
        ++count_;
        return true;
      }
    }
  }
  bool contains(std::uint64_t key) const {
    if (key == kEmpty) return hasZero_;
    if (slots_.empty()) return false;
    for (std::size_t at = slot(key);; at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at] == key) return true;
      if (slots_[at] == kEmpty) return false;
    }
  }
  std::size_t size() const { return count_ + (hasZero_ ? 1 : 0); }
  std::size_t bytes() const { return slots_.capacity() * sizeof(std::uint64_t); }

 private:
  static constexpr std::uint64_t kEmpty = 0;  // an empty slot; key 0 itself is kept beside the array
  // The keys are mixed already (see the beam's keyOf); the high bits pick the slot.
  std::size_t slot(std::uint64_t key) const {
    return static_cast<std::size_t>(key * 0x9E3779B97F4A7C15ull >> 20) & (slots_.size() - 1);
  }
  void grow() {
    std::vector<std::uint64_t> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, kEmpty);
    count_ = 0;
    for (std::uint64_t k : old)
      if (k != kEmpty) insert(k);
  }

  std::vector<std::uint64_t> slots_;
  std::size_t count_ = 0;
  bool hasZero_ = false;
};

}  // namespace board
