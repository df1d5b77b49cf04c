// hexspin-services: the stand-in for the online services as a program of its own, on loopback.
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "standin/crypto.h"
#include "standin/private_files.h"
#include "standin/server.h"

int main(int argc, char** argv) {
  CLI::App cli{"The stand-in for hexspin's online services, on 127.0.0.1 only."};
  standin::Options options;
  cli.add_option("--port", options.port, "Port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
  cli.add_option("--users", options.usersFile, "JSON object that seeds the \"users\" node: id -> record text");
  cli.add_option("--data", options.dataDir, "Directory for the stand-in's own files");
  cli.add_option("--player-name", options.playerName, "Display name of the device's game-services player");
  std::vector<std::string> faults;
  cli.add_option("--ad-fault", faults, "UNIT=nofill|fail|slow: how the ad server answers for a unit (repeatable)")
      ->delimiter(',')
      ->check([](const std::string& item) {
        return standin::parseAdFault(item) ? std::string() : std::string("must be UNIT=nofill, UNIT=fail or UNIT=slow");
      });
  cli.add_option("--slow-seconds", options.slowSeconds, "How long a slow ad answer takes")
      ->check(CLI::Range(0.0, 30.0));
  bool open = false;
  std::string keyFile;
  cli.add_flag("--open", open, "Answer every program, with no key (for tests)");
  cli.add_option("--key-file", keyFile,
                 "Where to write the key the game must send (mode 0600); default DATA/service.key");
  cli.add_option("--static", options.staticDir,
                 "Folder of the web build to serve beside the services, with the headers its page needs");
  CLI11_PARSE(cli, argc, argv);
  if (!open) {
    // The key goes to a file only the player can read; the game names it in services.json.
    if (keyFile.empty() && options.dataDir.empty()) {
      std::cerr << "hexspin-services: give --key-file or --data for the key, or --open\n";
      return 2;
    }
    if (keyFile.empty()) {
      if (!standin::makePrivateDir(options.dataDir)) {
        std::cerr << "hexspin-services: cannot make " << options.dataDir << " private\n";
        return 2;
      }
      keyFile = options.dataDir + "/service.key";
    }
    // A key kept from an earlier run stays, so that the settings naming it go on working.
    auto kept = standin::readPrivateKey(keyFile);
    if (!kept && !kept.error().empty()) {
      std::cerr << "hexspin-services: " << kept.error() << "\n";
      return 2;
    }
    options.key = kept ? *kept : standin::randomToken(32);
    if (!kept && !standin::writePrivateFile(keyFile, options.key + "\n")) {
      std::cerr << "hexspin-services: cannot write the key to " << keyFile << "\n";
      return 2;
    }
  }
  for (const std::string& item : faults) {
    auto [unit, fault] = *standin::parseAdFault(item);
    options.adFaults[unit] = fault;
  }

  // Block the stop signals before any thread starts, so that only sigwait below takes them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  standin::Server server(options);
  if (!server.start()) {
    std::cerr << "hexspin-services: " << server.error() << "\n";
    return 2;
  }
  std::cout << "listening on 127.0.0.1:" << server.port() << std::endl;
  // The page is served from the moment the port listens.
  if (!options.staticDir.empty()) std::cout << "serving " << server.baseUrl() << "/" << std::endl;
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.stop();
  return 0;
}
