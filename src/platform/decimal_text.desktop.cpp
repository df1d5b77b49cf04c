/*
 * Turns decimals into text and back with the locale-independent to_chars and from_chars; parsing
 * must use up the whole text, so "12.5x" gives none.
 */
#include "platform/decimal_text.h"

#include <charconv>

namespace platform {

std::optional<double> parseFixed(std::string_view text) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string shortestText(float v) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

}  // namespace platform
