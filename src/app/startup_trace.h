// The start-up time to the first presented frame, logged when HEXSPIN_FIRST_FRAME_LOG is set.
#pragma once

#include <chrono>

#include "platform/log.h"

namespace app {

class StartupTrace {
 public:
  // Call first thing in main().
  StartupTrace();
  // Once, at the first present: "first frame N ms (M ms after main)", N counted from the process's
  // start as the kernel recorded it (10 ms steps), M from the constructor.
  void firstFrame(platform::Log& log);

 private:
  bool enabled_ = false;
  bool done_ = false;
  std::chrono::steady_clock::time_point mainStart_;
};

}  // namespace app
