// hexspin-services: the stand-in for the online services as a program of its own, on loopback.
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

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
  CLI11_PARSE(cli, argc, argv);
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
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.stop();
  return 0;
}
