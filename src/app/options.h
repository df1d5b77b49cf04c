// The command line of the game binary.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace app {

struct Options {
  bool headless = false;
  std::string store;                  // empty: the store in the user's data directory
  std::optional<std::uint64_t> seed;  // none: random in a window, 1 headless
  std::string scene;                  // empty: the launch scene
  std::string script;                 // empty: none; "-": standard input
  int fps = 60;
  std::string renderer = "software";  // how a window draws: "software" or "gpu"
  bool unpaced = false;               // a script in a window runs its frames without waiting for real time
  std::string services;               // empty: services.json in the user's config directory, if there is one
};

// Exit codes of the binary.
inline constexpr int kExitOk = 0;
inline constexpr int kExitScriptFailed = 1;
inline constexpr int kExitCannotStart = 2;  // bad options, unopenable store, unknown scene, unreadable script
inline constexpr int kExitNoDisplay = 3;

// The options, or the exit code when the run ends here (--help: 0 after the help text; a bad
// option: kExitCannotStart after a message on `err`).
std::variant<Options, int> parseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The store file for --store PATH: PATH itself when it ends in ".db", else PATH/store.db (a
// directory, made when missing). Empty: the user's data directory.
std::string storeFile(const std::string& option);

}  // namespace app
