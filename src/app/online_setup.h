// Where this run finds its online services: the settings file, or the local services (the stand-in
// in-process on the desktop, the page's origin in a browser) once the first frame is up.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/local_services.h"
#include "app/options.h"
#include "platform/engine/fwd.h"
#include "platform/online/online_services.h"
#include "platform/render/sdl_image_decoder.h"

namespace app {

class ScriptBrowser;

class OnlineSetup {
 public:
  // Reads the settings (a file that cannot be used is one line on the log, and the run goes on
  // without online services). `scripted`: the browser is the script's (`browser approve`), not
  // the system's.
  OnlineSetup(const Options& options, engine::World& engine, platform::Log& log, bool scripted);
  ~OnlineSetup();

  // Right after the first frame: starts the in-process stand-in when there are no settings.
  void afterFirstFrame();
  // The same, with the stand-in started on the worker pool: the services are told where it
  // listens on the main loop, in the frame after it has started.
  void afterFirstFrameInBackground();

  online::OnlineServices& services() { return *services_; }
  // The script's browser; nullptr with the system's.
  ScriptBrowser* scriptBrowser() { return scriptBrowser_; }

 private:
  // Tells the services where the stand-in listens, or that there are none.
  void useStandIn(std::unique_ptr<LocalServices> local, bool started);
  // The key the stand-in starts with, or nothing (settings were given, it has started or is
  // starting, or no key could be made: said on the log).
  std::optional<std::string> standInKey();

  platform::Log& log_;
  std::string standInDir_;  // where the stand-in keeps its files; empty: settings were given
  std::unique_ptr<LocalServices> standIn_;
  ScriptBrowser* scriptBrowser_ = nullptr;
  std::shared_ptr<engine::AnswerQueue> answers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // a stand-in started later finds it gone
  bool starting_ = false;
  std::unique_ptr<online::OnlineServices> services_;
};

}  // namespace app
