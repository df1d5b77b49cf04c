// The system browser, behind a seam so that a headless run can play the player's browser.
#pragma once

#include <functional>
#include <string>

namespace social {

class Browser {
 public:
  virtual ~Browser() = default;
  // Opens the address for the player; false when no browser could be opened.
  virtual bool open(const std::string& url) = 0;
  // The same, for a browser whose launcher can give up a moment after saying yes (no program on
  // the desktop could show the page): it then calls `failed`, on any thread. By default nothing
  // comes later.
  virtual bool openWatched(const std::string& url, std::function<void()> /*failed*/) { return open(url); }
};

}  // namespace social
