// The player's own browser, opened through SDL.
#pragma once

#include "platform/social/browser.h"

namespace app {

class SystemBrowser final : public social::Browser {
 public:
  bool open(const std::string& url) override;
};

}  // namespace app
