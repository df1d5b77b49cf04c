// A small scene for script runner tests: a button, a label, a hidden object, a slider, a
// draggable and a printer, on a real store in a temp dir, run by the headless host.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "app/script_host.h"
#include "app/script_runner.h"
#include "platform/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"
#include "platform/log.h"
#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"

namespace apptest {

// Counts the taps that reach its object. With `answer` set it also changes that label, which lets
// a script see the tap through `expect text`; on hiddenThing `answer` stays null and only the
// count would move.
struct Counter : engine::Component {
  int taps = 0;
  engine::GameObject* answer = nullptr;
  void onTap() override {
    ++taps;
    if (answer) answer->setText("Let's spin!");
  }
};

// `last` is overwritten by moves and by the release alike, so after a finished drag it holds the
// release.
struct Dragged : engine::Component {
  int moves = 0, ends = 0;
  engine::Drag last;
  void onDrag(const engine::Drag& d) override {
    ++moves;
    last = d;
  }
  void onDragEnd(const engine::Drag& d) override {
    ++ends;
    last = d;
  }
};

// Asks for another scene from inside a tap, the case in which the object being tapped belongs to
// the scene that is leaving.
struct LoadOnTap : engine::Component {
  void onTap() override { engine().loadScene("Other"); }
};

// The "Board" scene; "Other" has one label.
inline void buildBoard(engine::Engine& e) {
  // The name given here is what `print button` reports as image=square.
  const auto img = e.images().get("square", [] { return engine::Pixmap(16, 16); });
  auto& answer = e.create("answer");
  answer.position = {0, 1, 0};
  answer.label.emplace();
  answer.label->text = "Tap the button";

  auto& button = e.create("button");
  button.tag = "btn";
  // The printing test expects this position, the tag, the layer and the caption word for word, so
  // a change here must be made there too.
  button.position = {0.5f, -1.25f, 0};
  button.sprite.emplace();
  button.sprite->image = img;
  button.sprite->layer = "UI";
  button.label.emplace();
  button.label->text = "Go";
  button.hitArea = engine::Vec2{0.5f, 0.5f};
  button.add<Counter>().answer = &answer;

  // It has a hit area and a Counter like the button, so being inactive is the only thing that
  // keeps it from being tapped.
  auto& hidden = e.create("hiddenThing");
  hidden.hitArea = engine::Vec2{0.5f, 0.5f};
  hidden.add<Counter>();
  hidden.setActive(false);

  auto& bar = e.create("bar");
  bar.position = {0, -3, 0};
  // The bar gets a value but no label: it prints value=0.25, and `expect text bar` fails with "has
  // no text".
  bar.add<engine::Slider>().setValue(0.25f);

  auto& handle = e.create("handle");
  handle.position = {-1, 2, 0};
  handle.hitArea = engine::Vec2{0.4f, 0.4f};
  handle.draggable = true;
  handle.add<Dragged>();

  auto& leave = e.create("leave");
  leave.position = {1.5f, 3, 0};
  leave.hitArea = engine::Vec2{0.4f, 0.4f};
  leave.add<LoadOnTap>();

  // No object is called "board", so `print board` can only be answered by this printer.
  e.addPrinter("board", [] { return std::string("board: 19 cells"); });
}

inline void buildOther(engine::Engine& e) {
  auto& title = e.create("title");
  title.label.emplace();
  title.label->text = "Other";
}

// Members are destroyed in reverse order of declaration: the runner goes before the host and
// engine it refers to, the engine before the store, clock, log and audio it was given, and the
// store before the directory its file lies in. Keep that order when adding a member.
struct ScriptFixture {
  testing_support::TempDir dir;
  platform::Log log;
  std::unique_ptr<platform::SqliteStore> store;
  platform::LocalTime start{1'700'000'000'000'000, 60};
  platform::ManualClock clock{start};
  engine::RecordingAudio audio;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<app::HeadlessHost> host;
  std::ostringstream out;
  std::unique_ptr<app::ScriptRunner> runner;

  ScriptFixture() {
    log.capture(true);
    log.toStderr(false);
    store = std::move(platform::SqliteStore::open(dir.file("store.db"), log)).value();
    engine = std::make_unique<engine::Engine>(engine::Services{store.get(), &clock, &log, &audio}, 1);
    // Both scenes are registered before the first load, and Board is loaded without running a
    // frame, so the tests count frames from 0.
    engine->registerScene("Board", buildBoard);
    engine->registerScene("Other", buildOther);
    engine->loadSceneNow("Board");
    // One frame is a sixtieth of a second, which is why `wait 1` runs 60 of them.
    host = std::make_unique<app::HeadlessHost>(*engine, clock, 1.0 / 60, log);
    runner = std::make_unique<app::ScriptRunner>(*engine, *host, out);
  }

  // Runs the text as a script and gives back everything it answered.
  std::string run(const std::string& script, app::ScriptRunner::Mode mode = app::ScriptRunner::Mode::KeepGoing) {
    // Emptied so that each call returns only its own answers. The scene, the store, the clock and
    // the frame count carry over from one call to the next.
    out.str("");
    std::istringstream in(script);
    exitCode = runner->run(in, mode);
    return out.str();
  }
  // Stays -1 until the first run, which cannot be mistaken for the 0 of a passing script or the 1
  // of a failing one.
  int exitCode = -1;

  template <typename T>
  T& component(const std::string& name) {
    // Neither pointer is checked: the name must exist in the current scene and its object must
    // carry a T.
    return *engine->find(name)->get<T>();
  }
};

}  // namespace apptest
