// The game's plain line log: every line goes to stderr, and tests can capture the lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
 public:
  // Writes one line. Lines never contain secrets (tokens, passwords).
  void write(std::string_view line);
  // Also keep the lines in memory (for tests and the script runner).
  void capture(bool on) { capturing_ = on; }
  void toStderr(bool on) { stderr_ = on; }
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  bool contains(std::string_view line) const;

 private:
  bool capturing_ = false;
  bool stderr_ = true;
  std::vector<std::string> lines_;
};

}  // namespace platform
