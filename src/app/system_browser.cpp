// SDL_OpenURL hands the address to the desktop's browser.
#include "app/system_browser.h"

#include <SDL.h>

namespace app {

bool SystemBrowser::open(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace app
