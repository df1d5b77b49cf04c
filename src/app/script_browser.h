// The player's browser in a scripted run: it keeps the address the game asked to open, and
// `browser approve [NAME]` / `browser cancel` load that page over HTTP and answer it.
#pragma once

#include <string>

#include "platform/social/browser.h"

namespace app {

class ScriptBrowser final : public social::Browser {
 public:
  bool open(const std::string& url) override {
    waiting_ = url;
    return true;
  }
  bool waiting() const { return !waiting_.empty(); }

  // Approves as the account named NAME ("First Last"): the one the page offers by that name, else
  // a new one; with no name, the first account offered. Then follows the redirect back to the
  // game. Empty when done, else what went wrong.
  std::string approve(const std::string& name);
  std::string cancel();

 private:
  std::string answer(bool approve, const std::string& name);
  std::string waiting_;
};

}  // namespace app
