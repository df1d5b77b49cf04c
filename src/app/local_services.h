// The services a run uses when no settings name any: on the desktop the stand-in, run in-process on
// a free loopback port; in a browser the page's own origin, which serves the same services.
#pragma once

#include <memory>
#include <string>

namespace app {

class LocalServices {
 public:
  LocalServices();
  ~LocalServices();  // stops
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  // Starts them (`dataDir`: where the stand-in keeps its files; `key`: the one the game and the
  // stand-in share). False, with error(), when there are none to be had.
  bool start(const std::string& dataDir, const std::string& key);
  // The key the game's requests carry: the one given to start, or the page's own in a browser
  // that names one (Module.servicesKey).
  const std::string& key() const { return key_; }
  // Their address, "http://host:port", once started.
  std::string baseUrl() const;
  const std::string& error() const { return error_; }
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string key_;
  std::string error_;
};

}  // namespace app
