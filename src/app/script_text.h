// The words, values, numbers and quoting of the script language.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace app::script {

// Reads a command line word by word; a word that begins with '#' starts a trailing comment.
class Words {
 public:
  explicit Words(std::string_view line) : line_(line) {}
  // The next word, or nothing at the end of the line or at a comment.
  std::optional<std::string_view> next();
  // Whatever is left, as it stands: leading and trailing blanks dropped, '#' kept.
  std::string_view rest();
  // Only blanks or a comment are left.
  bool done();

 private:
  void skipBlanks();
  std::string_view line_;
  std::size_t pos_ = 0;
};

// A VALUE as the script gives it: the text as it stands, or, when it begins and ends with a double
// quote, the text between them with \" \\ and \n unescaped. An unknown escape is an error.
platform::Result<std::string> value(std::string_view text);
// The text in double quotes with ", \ and newlines escaped: what `value` reads back unchanged.
std::string quoted(std::string_view text);

// A finite decimal number; nothing for anything else (including "nan", "inf" and trailing junk).
std::optional<double> number(std::string_view word);
// A whole number that fits in 32 bits.
std::optional<std::int32_t> int32(std::string_view word);
// A number with at most three decimals and no trailing zeros: 1, 0.25, -3.4.
std::string decimal(double v);

}  // namespace app::script
