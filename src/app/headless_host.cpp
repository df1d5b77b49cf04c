// Headless frames: the clock moves with each simulated frame; pictures are drawn only when asked.
#include <utility>

#include "app/script_host.h"

namespace app {

void HeadlessHost::step() {
  // Frames run as fast as they can, except while another thread owes the game an answer: then
  // each frame waits up to its own length in real time for it, so a script's `wait` gives a
  // real request the time it says.
  if (engine_.answers()->outstanding() > 0 && engine_.answers()->empty()) engine_.answers()->waitFor(frameTime_);
  time_.advance(frameTime_);
  engine_.frame(static_cast<float>(frameTime_));
  if (afterFirstFrame_) std::exchange(afterFirstFrame_, {})();
}

bool HeadlessHost::screenshot(const std::string& path, std::string& error) {
  if (!offscreen_) {
    auto made = platform::Offscreen::open(engine_.images(), log_);
    if (!made) {
      error = made.error();
      return false;
    }
    offscreen_ = std::move(made).value();
  }
  offscreen_->draw(engine_.drawList());
  return offscreen_->screenshot(path, &error);
}

}  // namespace app
