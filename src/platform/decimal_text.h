// Decimal numbers to and from text, exactly: std::from_chars / std::to_chars where the standard
// library has them for floating point, the C library's conversions checked to the same rules where
// it does not (the web build's).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole of `text` as a fixed-point decimal: an optional '-', digits with at most one '.', no
// exponent, no spaces. None when it is anything else.
std::optional<double> parseFixed(std::string_view text);

// The shortest text that reads back as exactly `v`.
std::string shortestText(float v);

}  // namespace platform
