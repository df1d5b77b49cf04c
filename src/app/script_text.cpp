// Word splitting, value unquoting and number reading for script lines.
#include "app/script_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/decimal_text.h"

namespace app::script {

namespace {
// Takes script lines apart and converts between their text and values. Words walks a line with one
// position that moves forward only, shared by next, rest and done, so the order of calls decides
// what each one sees. The views it returns point into the caller's line, which must outlive them.
// The free functions keep no state: value undoes what quoted writes, while number and int32 give
// nothing for a word they cannot read whole.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

void Words::skipBlanks() {
  while (pos_ < line_.size() && blank(line_[pos_])) ++pos_;
}

std::optional<std::string_view> Words::next() {
  skipBlanks();
  // '#' counts only where a word begins: "a#b # note" gives "a#b" and then nothing. The position
  // stays at the '#', so further calls give nothing as well.
  if (pos_ >= line_.size() || line_[pos_] == '#') return std::nullopt;
  const std::size_t start = pos_;
  while (pos_ < line_.size() && !blank(line_[pos_])) ++pos_;
  return line_.substr(start, pos_ - start);
}

std::string_view Words::rest() {
  skipBlanks();
  std::size_t end = line_.size();
  while (end > pos_ && blank(line_[end - 1])) --end;
  std::string_view r = line_.substr(pos_, end - pos_);
  // The line is used up, so done() is true afterwards and next() gives nothing.
  pos_ = line_.size();
  return r;
}

bool Words::done() {
  skipBlanks();
  return pos_ >= line_.size() || line_[pos_] == '#';
}

platform::Result<std::string> value(std::string_view text) {
  // Both ends must be quotes and they must be two characters: a lone \" is returned as it stands.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::string(text);
  const std::string_view inner = text.substr(1, text.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] != '\\') {
      out.push_back(inner[i]);
      continue;
    }
    if (i + 1 >= inner.size()) return platform::Error{"a quoted value ends in a lone \\"};
    const char e = inner[++i];
    if (e == '"' || e == '\\')
      out.push_back(e);
    else if (e == 'n')
      out.push_back('\n');
    else
      return platform::Error{std::string("unknown escape \\") + e + " in a quoted value (use \\\" \\\\ or \\n)"};
  }
  return out;
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

std::optional<double> number(std::string_view word) {
  if (!word.empty() && word.front() == '+') {
    word.remove_prefix(1);
    // Without this "+-5" would lose its plus and be read as -5.
    if (!word.empty() && word.front() == '-') return std::nullopt;
  }
  if (word.empty()) return std::nullopt;
  const auto v = platform::parseFixed(word);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<std::int32_t> int32(std::string_view word) {
  // from_chars reads a minus but not a plus, so the plus is taken off first. 2147483648 is out of
  // range and gives nothing.
  if (!word.empty() && word.front() == '+') {
    word.remove_prefix(1);
    if (!word.empty() && word.front() == '-') return std::nullopt;
  }
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return v;
}

std::string decimal(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  // Trimmed as a view of the buffer: the text is made once, at the end.
  std::string_view s = buf;
  while (!s.empty() && s.back() == '0') s.remove_suffix(1);
  // The point stops the trimming of zeros, so 100 goes from "100.000" to "100." and then "100".
  if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  // A small negative number rounds to this: -0.0004 prints as "-0.000" and is trimmed to "-0".
  if (s == "-0") return "0";
  return std::string(s);
}

}  // namespace app::script
