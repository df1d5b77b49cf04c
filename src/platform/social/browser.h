// The system browser, behind a seam so that a headless run can play the player's browser.
#pragma once

#include <string>

namespace social {

class Browser {
 public:
  virtual ~Browser() = default;
  // Opens the address for the player; false when no browser could be opened.
  virtual bool open(const std::string& url) = 0;
};

}  // namespace social
