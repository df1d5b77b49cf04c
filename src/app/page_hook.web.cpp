// The page asks through Module.hexspinAsk(line) (page.js), which calls hexspin_ask: one reading
// line of the script language, answered with what the script would print and "ok" or "fail: …".
#include "app/page_hook.h"

#include <emscripten.h>

#include <sstream>
#include <string>
#include <string_view>

#include "app/script_runner.h"

namespace app {

namespace {

engine::Engine* asked = nullptr;

// Nothing moves: the page's questions run no frame and take no picture.
class StillHost final : public ScriptHost {
 public:
  void step() override {}
  double frameTime() const override { return 0; }
  void moveClock(double) override {}
  bool screenshot(const std::string&, std::string& error) override {
    error = "the page takes its own pictures";
    return false;
  }
};

bool readsOnly(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return true;
  line.remove_prefix(first);
  return line.starts_with("print ") || line.starts_with("expect ") || line.starts_with("#");
}

}  // namespace

void answerThePage(engine::Engine& engine) { asked = &engine; }

}  // namespace app

extern "C" EMSCRIPTEN_KEEPALIVE const char* hexspin_ask(const char* line) {
  static std::string answer;
  if (!app::asked) {
    answer = "fail: the game has not started";
  } else if (!app::readsOnly(line)) {
    answer = "fail: the page may only ask (print, expect)";
  } else {
    app::StillHost host;
    std::ostringstream out;
    app::ScriptRunner runner(*app::asked, host, out);
    runner.runLine(line, 1);
    answer = out.str();
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
  }
  return answer.c_str();
}
