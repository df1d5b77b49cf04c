// The player's own browser: the desktop's opener (xdg-open) watched until it says how it went, or
// SDL where there is no such opener.
#pragma once

#include "platform/social/browser.h"

namespace app {

class SystemBrowser final : public social::Browser {
 public:
  bool open(const std::string& url) override;
  bool openWatched(const std::string& url, std::function<void()> failed) override;
};

}  // namespace app
