// The game run: the store, the clock, the sound, the engine and its scenes, then a window or not.
#pragma once

#include <iostream>

#include "app/options.h"
#include "app/startup_trace.h"

namespace app {

// Runs the game with these options; the result is the process's exit code. Script answers go
// to `out`, start-up failures to `err`, the game's log to stderr.
int run(const Options& options, StartupTrace& trace, std::istream& in, std::ostream& out, std::ostream& err);

// main(): options, then run.
int main(int argc, const char* const* argv);

}  // namespace app
