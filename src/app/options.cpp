// Command-line parsing with CLI11; its exceptions stay inside this file.
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <sstream>

#include "platform/store/sqlite_store.h"

namespace app {

// Turns the command line into an Options value or an exit code, and works out the store file from
// the --store text. The options are bound to the fields of a fresh Options, so one that is left
// out keeps its default. Parsing runs first; the seed and the store path are checked afterwards,
// because an empty text there is an error and not the same as no option. The --store text is
// handed back as typed, and storeFile turns it into a path in a separate call.
std::variant<Options, int> parseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options o;
  CLI::App cli{"hexspin: a hexagonal ring-turning puzzle.", "hexspin"};
  cli.add_flag("--headless", o.headless, "Run without a window: fixed frame time, silent audio, offscreen drawing");
  auto* storeOption = cli.add_option("--store", o.store,
                                     "The store: a file ending in .db, or a directory that holds store.db "
                                     "(default: $XDG_DATA_HOME/hexspin/store.db or ~/.local/share/hexspin/store.db)");
  // Read as text and checked here: a number type would take "-1" and wrap it round.
  std::string seed;
  auto* seedOption = cli.add_option("--seed", seed,
                                    "Seed of the random generator, 0 to 18446744073709551615 (default: random in "
                                    "a window, 1 headless)");
  cli.add_option("--scene", o.scene,
                 "Scene to open instead of the launch scene (Intro, Menu, SignUp, SelectLevel, Game, Progress)");
  cli.add_option("--script", o.script, "Run a script file, or '-' for commands on standard input (see docs/script.md)");
  cli.add_option("--services", o.services,
                 "Settings of the online services (default: $XDG_CONFIG_HOME/hexspin/services.json or "
                 "~/.config/hexspin/services.json; with none, a stand-in runs in the game)");
  cli.add_option("--fps", o.fps, "Frames a second (headless: the fixed frame time is 1/N; window: the frame cap)")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--renderer", o.renderer,
                 "How a window draws: software (on the window's own surface, only what changed; the default) "
                 "or gpu (the graphics driver, the whole window every frame)")
      ->check(CLI::IsMember({"software", "gpu"}));
  cli.add_flag("--unpaced", o.unpaced,
               "With --script in a window: show the script's frames as fast as they draw instead of at the pace "
               "they would take in real time (the frames and pictures are the same)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help arrives here as an exception too: exit() prints it to `out` and gives 0. CLI11 has a
    // different code for each kind of error, so the nonzero ones are folded into kExitCannotStart.
    const int code = cli.exit(e, out, err);
    return code == 0 ? kExitOk : kExitCannotStart;
  }
  if (seedOption->count() > 0) {
    std::uint64_t value = 0;
    const char* end = seed.data() + seed.size();
    // For an unsigned type from_chars takes no sign and no leading blank. "12x" stops at the x, so
    // `stop` is short of `end`; 18446744073709551616 sets `ec`.
    const auto [stop, ec] = std::from_chars(seed.data(), end, value);
    if (seed.empty() || ec != std::errc() || stop != end) {
      err << "--seed: " << seed << " is not a whole number from 0 to 18446744073709551615\n";
      return kExitCannotStart;
    }
    o.seed = value;
  }
  if (storeOption->count() > 0 && o.store.empty()) {
    err << "--store: the path is empty; leave the option out to use the default store\n";
    return kExitCannotStart;
  }
  return o;
}

std::string storeFile(const std::string& option) {
  if (option.empty()) return platform::defaultStorePath();
  const std::filesystem::path p(option);
  // "saves/my.db" stays as it is and "saves" becomes "saves/store.db". A bare ".db" counts as a
  // name without an extension, so it is taken as a directory.
  if (p.extension() == ".db") return p.string();
  return (p / "store.db").string();
}

}  // namespace app
