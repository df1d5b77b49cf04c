// Where this run finds its online services: the settings file, or the stand-in run in-process on a
// free loopback port once the first frame is up.
#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "platform/engine/engine.h"
#include "platform/online/online_services.h"
#include "platform/render/sdl_image_decoder.h"

namespace standin {
class Server;
}

namespace app {

class ScriptBrowser;
class OnlineGames;

class OnlineSetup {
 public:
  // Reads the settings (a file that cannot be used is one line on the log, and the run goes on
  // without online services). `scripted`: the browser is the script's (`browser approve`), not
  // the system's.
  OnlineSetup(const Options& options, engine::Engine& engine, platform::Log& log, bool scripted);
  ~OnlineSetup();

  // Right after the first frame: starts the in-process stand-in when there are no settings.
  void afterFirstFrame();

  online::OnlineServices& services() { return *services_; }
  // The script's browser; nullptr with the system's.
  ScriptBrowser* scriptBrowser() { return scriptBrowser_; }

 private:
  platform::Log& log_;
  platform::SdlImageDecoder decoder_;  // outlives the web client and the pictures it brought
  std::string standInDir_;             // where the stand-in keeps its files; empty: settings were given
  std::unique_ptr<standin::Server> standIn_;
  ScriptBrowser* scriptBrowser_ = nullptr;
  std::unique_ptr<online::OnlineServices> services_;
  std::unique_ptr<OnlineGames> games_;  // the game services and the ads, over services_' web client
};

}  // namespace app
