// A piece kind: a tag that says what the piece is, and which of the kinds' pictures it wears.
#pragma once

#include <string>
#include <utility>

namespace board {

// The tag every filler kind bears; no target kind bears it.
inline constexpr const char* kFillerTag = "relleno";

// Kinds are told apart by tag alone. `look` is decoration: a number the front end gives each of
// the kinds it lays out (the fillers share a tag but not a look), which it turns into a picture.
struct Chobi {
  std::string tag;
  int look = 0;

  Chobi() = default;
  Chobi(std::string pTag, int pLook) : tag(std::move(pTag)), look(pLook) {}

  bool isFiller() const { return tag == kFillerTag; }
};

}  // namespace board
