// The player's own browser: the desktop's opener (xdg-open) watched until it says how it went, or
// SDL where there is no such opener.
//
// A command line is there for every program of the computer to read (/proc/PID/cmdline), and the
// sign-in's address holds its state and the ticket that opens its page. So the opener is given only
// the name of a small page, readable by the player alone (0600 in a 0700 folder), which forwards the
// browser to the address: the address itself lives in that file and in the browser alone.
#pragma once

#include <string>

#include "platform/result.h"
#include "platform/social/browser.h"

namespace app {

class SystemBrowser final : public social::Browser {
 public:
  // `pageDir`: where the forwarding page goes (default: launchPageDir()).
  explicit SystemBrowser(std::string pageDir = {});
  bool open(const std::string& url) override;
  bool openWatched(const std::string& url, std::function<void()> failed) override;

 private:
  std::string pageDir_;
};

// $XDG_RUNTIME_DIR/hexspin, else the hexspin folder of $XDG_CACHE_HOME or ~/.cache.
std::string launchPageDir();
// Writes the page that forwards the browser to `url` as DIR/sign-in.html (a new file of mode 0600
// in DIR, made 0700), and gives its file:// address.
platform::Result<std::string> writeLaunchPage(const std::string& dir, const std::string& url);

}  // namespace app
