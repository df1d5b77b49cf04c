// The start-up time to the first presented frame, and how soon the first tap after it was answered,
// logged when HEXSPIN_FIRST_FRAME_LOG is set.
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
  // Once, when the frame that took the first press after the first frame is done: "first tap
  // answered at E ms (N ms after the first frame)", E in milliseconds of the system clock's epoch
  // (for a measurement that sent the press to compare with its own clock).
  void firstTapAnswered(platform::Log& log);

 private:
  bool enabled_ = false;
  bool done_ = false;
  bool tapDone_ = false;
  std::chrono::steady_clock::time_point mainStart_;
  std::chrono::steady_clock::time_point firstFrameAt_;
};

}  // namespace app
