// libcurl is loaded by the first call into it (curl_library.cpp), not when the game starts.
#pragma once

#include <string>

namespace net {

// Why libcurl could not be loaded, after a call into it failed for that reason; empty while it
// loaded (or was never asked for).
std::string curlLoadError();

}  // namespace net
