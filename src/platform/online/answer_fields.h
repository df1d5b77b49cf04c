// Reading the fields of a server's answer: every value is checked for its kind before it is used,
// so a number where a text belongs, a null, a list or an object is the same as a missing field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace online {

// The text at `key` of an object (or at key, then key2 of nested objects); nullptr for anything else.
inline const std::string* textAt(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}
inline const std::string* textAt(const nlohmann::json& j, const char* key, const char* key2) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(key);
  return it == j.end() ? nullptr : textAt(*it, key2);
}

// A whole number at `key` within [low, high]; nullopt for anything else (a fraction, a text, a
// number out of range, or one too large for 64 bits either way).
inline std::optional<std::int64_t> wholeAt(const nlohmann::json& j, const char* key, std::int64_t low,
                                           std::int64_t high) {
  if (!j.is_object()) return std::nullopt;
  const auto it = j.find(key);
  if (it == j.end()) return std::nullopt;
  std::int64_t v = 0;
  if (it->is_number_unsigned()) {
    const auto u = it->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    v = static_cast<std::int64_t>(u);
  } else if (it->is_number_integer()) {
    v = it->get<std::int64_t>();
  } else {
    return std::nullopt;
  }
  if (v < low || v > high) return std::nullopt;
  return v;
}

// At most `bytes` bytes of a UTF-8 text, never cut inside a character.
inline std::string cutUtf8(std::string text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  std::size_t cut = bytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}

// A value that may go into a header line: no control character (a CR or LF would start a header
// of the server's choosing), nothing beyond plain ASCII.
inline bool fitsInHeader(const std::string& value) {
  for (unsigned char c : value)
    if (c < 0x20 || c >= 0x7f) return false;
  return true;
}

}  // namespace online
