// Script commands for the online layers: wait for a video or the game services, watch or close the
// video on screen.
#pragma once

#include <string>
#include <string_view>

#include "app/script_host.h"
#include "platform/engine/engine.h"

namespace app {

// `video ready|watch|close` and `games ready`; "" when it passed, else the fail message.
std::string scriptVideo(engine::Engine& engine, ScriptHost& host, std::string_view args);
std::string scriptGames(engine::Engine& engine, ScriptHost& host, std::string_view args);

}  // namespace app
