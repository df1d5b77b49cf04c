// Runs game scripts line by line, answering each command with its printed lines and ok or fail.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/script_host.h"
#include "platform/engine/engine.h"

namespace app {

class ScriptBrowser;

class ScriptRunner {
 public:
  enum class Mode {
    StopAtFirstFail,  // a script file: the first fail ends the run
    KeepGoing,        // standard input: every line is answered, fails included
  };

  ScriptRunner(engine::Engine& engine, ScriptHost& host, std::ostream& out) : engine_(engine), host_(host), out_(out) {}

  // Runs one line, numbered `lineNumber` in messages, and writes its answer. Blank lines and
  // comments answer nothing. False when the command failed.
  bool runLine(std::string_view line, int lineNumber);
  // Runs every line of `in`; the exit code of the run: 0 when nothing failed, else 1.
  int run(std::istream& in, Mode mode);
  int failures() const { return failures_; }
  // Files a screenshot must never replace: the store's.
  void protect(std::vector<std::string> files) { protected_ = std::move(files); }
  // The browser that `browser approve|cancel` plays; without one those commands fail.
  void setBrowser(ScriptBrowser* browser) { browser_ = browser; }

 private:
  // Each command writes its printed lines to out_ and returns "" when it passed, else the
  // message of its fail.
  using Outcome = std::string;
  Outcome dispatch(std::string_view line);
  Outcome wait(std::string_view args);
  Outcome frames(std::string_view args);
  Outcome tap(std::string_view args);
  Outcome key(std::string_view args);
  Outcome drag(std::string_view args);
  Outcome clock(std::string_view args);
  Outcome set(std::string_view args);
  Outcome expect(std::string_view args);
  Outcome print(std::string_view args);
  Outcome screenshot(std::string_view args);
  Outcome browser(std::string_view args);

  // The shown object of that name (or a fail message in `why`).
  engine::GameObject* shownObject(std::string_view name, Outcome& why) const;
  std::string describe(const engine::GameObject& o) const;
  void runFrames(long long count);

  engine::Engine& engine_;
  ScriptHost& host_;
  std::ostream& out_;
  int failures_ = 0;
  std::vector<std::string> protected_;
  ScriptBrowser* browser_ = nullptr;
};

}  // namespace app
