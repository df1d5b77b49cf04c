// Start-up timing from /proc (Linux): the process start is field 22 of /proc/self/stat, in clock
// ticks since boot, compared with the boot-time clock now.
#include "app/startup_trace.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace app {

namespace {

// Milliseconds since this process started, or a negative number when it cannot be told.
double msSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  if (!std::getline(in, stat)) return -1;
  // The command name (field 2) may hold spaces; count fields after its closing parenthesis.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  unsigned long long startTicks = 0;
  for (int i = 3; i <= 22 && rest >> field; ++i)
    if (i == 22) startTicks = std::strtoull(field.c_str(), nullptr, 10);
  const long hz = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (startTicks == 0 || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
  return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(hz);
}

}  // namespace

StartupTrace::StartupTrace() : mainStart_(std::chrono::steady_clock::now()) {
  const char* v = std::getenv("HEXSPIN_FIRST_FRAME_LOG");
  enabled_ = v && *v && std::string(v) != "0";
}

void StartupTrace::firstFrame(platform::Log& log) {
  if (!enabled_ || done_) return;
  done_ = true;
  firstFrameAt_ = std::chrono::steady_clock::now();
  const double sinceMain =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mainStart_).count();
  const double sinceStart = msSinceProcessStart();
  char line[96];
  std::snprintf(line, sizeof line, "first frame %.0f ms (%.1f ms after main)", sinceStart, sinceMain);
  log.write(line);
}

void StartupTrace::firstTapAnswered(platform::Log& log) {
  if (!enabled_ || !done_ || tapDone_) return;
  tapDone_ = true;
  const double sinceFrame =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstFrameAt_).count();
  const double epochMs =
      std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
  char line[112];
  std::snprintf(line, sizeof line, "first tap answered at %.1f ms (%.1f ms after the first frame)", epochMs,
                sinceFrame);
  log.write(line);
}

}  // namespace app
