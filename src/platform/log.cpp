// The plain line log: each line goes to stderr in one write and, when capturing, into memory.
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform {

void Log::write(std::string_view line) {
  if (stderr_) {
    // One fwrite per line so that lines from the game and its tools never interleave mid-line.
    std::string out(line);
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
  }
  if (capturing_) lines_.emplace_back(line);
}

bool Log::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace platform
