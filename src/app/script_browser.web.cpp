// A page has no scripted browser: the sign-in page is the player's own tab.
#include "app/script_browser.h"

namespace app {

std::string ScriptBrowser::answer(bool, const std::string&) {
  return "the sign-in page cannot be answered by a script in this build";
}

std::string ScriptBrowser::approve(const std::string& name) { return answer(true, name); }

std::string ScriptBrowser::cancel() { return answer(false, {}); }

}  // namespace app
