// The script commands: time, input, the clock, the store, expectations, prints and screenshots.
#include "app/script_runner.h"

#include <SDL.h>

#include <cmath>

#include "app/screenshot_file.h"
#include "app/script_browser.h"
#include "app/script_text.h"
#include "app/script_video.h"
#include "platform/engine/widgets.h"

namespace app {

namespace {

using script::Words;

std::string q(std::string_view s) { return script::quoted(s); }

// A fail for words left over after a complete command.
std::string leftover(Words& w) {
  // Empty when nothing is left, so a caller can return the result as its own failure. Commands
  // call it before they act, so a line with extra words changes nothing.
  const std::string_view extra = w.rest();
  return extra.empty() ? std::string() : "unexpected " + q(extra) + " at the end of the line";
}

// The most frames one `wait` may run: at 60 frames a second, about 1,666,666 seconds or 19 days of
// game time.
constexpr long long kMaxFrames = 100'000'000;

}  // namespace

// Reads until the input ends, the window closes or, in StopAtFirstFail, a line fails. The result
// looks at failures_, so in the other mode an early failure still gives 1 after later lines
// succeed.
int ScriptRunner::run(std::istream& in, Mode mode) {
  std::string line;
  int number = 0;
  while (!host_.closed() && std::getline(in, line)) {
    // Blank lines and comments count too, so the number in a failure message is the line's place
    // in the script.
    ++number;
    if (!runLine(line, number) && mode == Mode::StopAtFirstFail) break;
  }
  return failures_ > 0 ? 1 : 0;
}

bool ScriptRunner::runLine(std::string_view line, int lineNumber) {
  Words probe(line);
  // Such a line prints nothing, not even "ok". It also guarantees dispatch() a first word.
  if (probe.done()) return true;  // blank or comment
  const Outcome outcome = dispatch(line);
  if (outcome.empty()) {
    out_ << "ok\n";
  } else {
    ++failures_;
    out_ << "fail: line " << lineNumber << ": " << outcome << '\n';
  }
  // Flushed after every command, so a program that feeds commands through a pipe can read each
  // answer before it sends the next line.
  out_.flush();
  return outcome.empty();
}

ScriptRunner::Outcome ScriptRunner::dispatch(std::string_view line) {
  Words w(line);
  // Taken without a test, since runLine() has already turned away lines with no word.
  const std::string_view command = *w.next();
  // The command is a view into `line`, so pointer arithmetic finds where it ends: for "wait 2" the
  // arguments are " 2", from offset 4. The arguments stay unsplit because some commands take the
  // rest of the line as one value.
  const std::string_view args = line.substr(static_cast<std::size_t>(command.data() + command.size() - line.data()));
  if (command == "wait") return wait(args);
  if (command == "frames") return frames(args);
  if (command == "tap") return tap(args);
  if (command == "key") return key(args);
  if (command == "drag") return drag(args);
  if (command == "clock") return clock(args);
  if (command == "set") return set(args);
  if (command == "expect") return expect(args);
  if (command == "print") return print(args);
  if (command == "screenshot") return screenshot(args);
  if (command == "browser") return browser(args);
  if (command == "video") return scriptVideo(engine_, host_, args);
  if (command == "games") return scriptGames(engine_, host_, args);
  return "unknown command " + q(command);
}

void ScriptRunner::runFrames(long long count) {
  // The window may close during any step, so this is asked before each one. Ending early is no
  // failure of the command; run() then stops at its own check.
  for (long long i = 0; i < count && !host_.closed(); ++i) host_.step();
}

ScriptRunner::Outcome ScriptRunner::wait(std::string_view args) {
  Words w(args);
  const auto word = w.next();
  if (!word) return "usage: wait SECONDS";
  const auto seconds = script::number(*word);
  if (!seconds || *seconds < 0) return "wait: " + q(*word) + " is not a number of seconds";
  if (auto bad = leftover(w); !bad.empty()) return bad;
  // Whole frames covering the span; a hair of tolerance so 1 s at 60 fps is 60 frames, not 61.
  const double frames = std::ceil(*seconds / host_.frameTime() - 1e-6);
  // Compared while still a double: converting a value too large for long long would be undefined.
  if (frames > kMaxFrames) return "wait: " + q(*word) + " seconds is too long; move the clock with clock +SECONDS";
  runFrames(static_cast<long long>(std::max(frames, 0.0)));
  return {};
}

ScriptRunner::Outcome ScriptRunner::frames(std::string_view args) {
  Words w(args);
  const auto word = w.next();
  if (!word) return "usage: frames N";
  const auto n = script::int32(*word);
  if (!n || *n < 0) return "frames: " + q(*word) + " is not a count of frames";
  if (auto bad = leftover(w); !bad.empty()) return bad;
  runFrames(*n);
  return {};
}

// `why` must come in empty, because it also decides the result: any text in it means nullptr. So a
// caller gets either an object or a reason.
engine::GameObject* ScriptRunner::shownObject(std::string_view name, Outcome& why) const {
  engine::GameObject* o = engine_.find(std::string(name));
  if (!o)
    why = "unknown object " + q(name) + " in scene " + q(engine_.sceneName());
  else if (!o->activeInHierarchy())
    why = "object " + q(name) + " is hidden";
  return why.empty() ? o : nullptr;
}

ScriptRunner::Outcome ScriptRunner::tap(std::string_view args) {
  Words w(args);
  const auto name = w.next();
  if (!name) return "usage: tap OBJECT";
  if (auto bad = leftover(w); !bad.empty()) return bad;
  Outcome why;
  engine::GameObject* o = shownObject(*name, why);
  if (!o) return why;
  // Press and release use the same point, with no frame between them, so the pointer does not move
  // during a tap. The frame after them lets the game react before the next command.
  const engine::Vec2 at = engine_.screenCenter(*o);
  engine_.pointerDown(at);
  engine_.pointerUp(at);
  host_.step();
  return {};
}

ScriptRunner::Outcome ScriptRunner::key(std::string_view args) {
  Words w(args);
  // The whole rest of the line is one value here, so there are no leftover words to check for.
  auto name = script::value(w.rest());
  if (!name) return "key: " + name.error();
  if (name->empty()) return "usage: key NAME";
  // SDL's own names, in any case ("escape", "Keypad 7"); the game hears the canonical one.
  const SDL_Keycode code = SDL_GetKeyFromName(name->c_str());
  if (code == SDLK_UNKNOWN) return "key: " + q(*name) + " is not a key name (Escape, Return, Space, Left, Q, ...)";
  engine_.keyDown(SDL_GetKeyName(code));
  host_.step();
  return {};
}

ScriptRunner::Outcome ScriptRunner::drag(std::string_view args) {
  Words w(args);
  // Declarators are evaluated from left to right, so the words come in the order they were
  // written. They also run out in that order, so testing the last one covers all three.
  const auto name = w.next(), dxWord = w.next(), dyWord = w.next();
  if (!dyWord) return "usage: drag OBJECT DX DY";
  const auto dx = script::number(*dxWord), dy = script::number(*dyWord);
  if (!dx || !dy) return "drag: DX and DY are screen pixels, got " + q(*dxWord) + " and " + q(*dyWord);
  if (auto bad = leftover(w); !bad.empty()) return bad;
  Outcome why;
  engine::GameObject* o = shownObject(*name, why);
  if (!o) return why;
  // Pressed at the centre, moved in even steps over several frames, released at the end.
  constexpr int kSteps = 6;
  const engine::Vec2 from = engine_.screenCenter(*o);
  engine_.pointerDown(from);
  host_.step();
  // With DX 60 the pointer goes to 10, 20 and so on up to 60 pixels from the centre, one frame
  // each. With the press and the release, a drag takes eight frames.
  for (int i = 1; i <= kSteps; ++i) {
    // The cast comes before the division; between integers, i / kSteps would be 0 until the last
    // step.
    const float t = static_cast<float>(i) / kSteps;
    engine_.pointerMove({from.x + static_cast<float>(*dx) * t, from.y + static_cast<float>(*dy) * t});
    host_.step();
  }
  // The same point as the last move, where t is 1, so the release adds no jump.
  engine_.pointerUp({from.x + static_cast<float>(*dx), from.y + static_cast<float>(*dy)});
  host_.step();
  return {};
}

ScriptRunner::Outcome ScriptRunner::clock(std::string_view args) {
  Words w(args);
  const auto word = w.next();
  if (!word) return "usage: clock +SECONDS";
  const auto seconds = script::number(*word);
  if (!seconds) return "clock: " + q(*word) + " is not a number of seconds";
  if (auto bad = leftover(w); !bad.empty()) return bad;
  // A negative number is passed on as it is, where `wait` refuses one.
  host_.moveClock(*seconds);
  return {};
}

ScriptRunner::Outcome ScriptRunner::set(std::string_view args) {
  Words w(args);
  const auto kind = w.next(), key = w.next();
  // Testing key alone is enough to read *kind: there is no second word without a first.
  if (!key || (*kind != "int" && *kind != "text")) return "usage: set int|text KEY VALUE";
  if (*kind == "int") {
    const auto word = w.next();
    if (!word) return "usage: set int KEY VALUE";
    const auto v = script::int32(*word);
    if (!v) return "set: " + q(*word) + " is not a 32-bit integer";
    if (auto bad = leftover(w); !bad.empty()) return bad;
    if (!engine_.store().setInt(*key, *v)) return "set: the store could not write " + q(*key);
    return {};
  }
  // A text takes the rest of the line as its value, while an int above takes one word and refuses
  // anything after it.
  auto v = script::value(w.rest());
  if (!v) return "set: " + v.error();
  if (!engine_.store().setText(*key, *v)) return "set: the store could not write " + q(*key);
  return {};
}

// Compares the state as it stands and runs no frames, so a script has to wait first for anything
// that takes time. A mismatch returns both what was expected and what was found.
ScriptRunner::Outcome ScriptRunner::expect(std::string_view args) {
  Words w(args);
  const auto what = w.next();
  if (!what) return "usage: expect scene|shown|hidden|text|int ...";
  if (*what == "scene") {
    const auto name = w.next();
    if (!name) return "usage: expect scene NAME";
    if (auto bad = leftover(w); !bad.empty()) return bad;
    if (engine_.sceneName() != *name) return "expected scene " + q(*name) + ", found " + q(engine_.sceneName());
    return {};
  }
  if (*what == "shown" || *what == "hidden") {
    const auto name = w.next();
    if (!name) return "usage: expect " + std::string(*what) + " OBJECT";
    if (auto bad = leftover(w); !bad.empty()) return bad;
    const engine::GameObject* o = engine_.find(std::string(*name));
    // An object that does not exist fails both forms: `expect hidden` wants one that is there but
    // not shown.
    if (!o) return "unknown object " + q(*name) + " in scene " + q(engine_.sceneName());
    const bool shown = o->activeInHierarchy();
    if (shown != (*what == "shown"))
      return "expected " + q(*name) + " to be " + std::string(*what) + ", it is " + (shown ? "shown" : "hidden");
    return {};
  }
  if (*what == "text" && !w.done()) {
    // `expect text OBJECT VALUE` when OBJECT names an object, else `expect text KEY VALUE` of the store.
    Words probe = w;
    // Read through a copy, so when no object has this name, `w` still stands before it and the
    // store branch below reads the same word as a key.
    const auto name = *probe.next();
    if (const engine::GameObject* o = engine_.find(std::string(name))) {
      auto v = script::value(probe.rest());
      if (!v) return "expect: " + v.error();
      if (!o->label) return "object " + q(name) + " has no text";
      if (o->label->text != *v) return "expected text of " + q(name) + " " + q(*v) + ", found " + q(o->label->text);
      return {};
    }
  }
  if (*what == "int" || *what == "text") {
    const auto key = w.next();
    if (!key) return "usage: expect " + std::string(*what) + " KEY VALUE";
    const platform::KeyValueStore& store = engine_.store();
    if (*what == "int") {
      const auto word = w.next();
      if (!word) return "usage: expect int KEY VALUE";
      const auto v = script::int32(*word);
      if (!v) return "expect: " + q(*word) + " is not a 32-bit integer";
      if (auto bad = leftover(w); !bad.empty()) return bad;
      const platform::Key<std::int32_t> typed{*key};
      // Asked before get(), so a key that was never stored is reported as missing instead of being
      // compared with whatever get() would return.
      if (!store.has(typed)) return "expected int " + std::string(*key) + " " + std::to_string(*v) + ", found none";
      const std::int32_t found = store.get(typed);
      if (found != *v)
        return "expected int " + std::string(*key) + " " + std::to_string(*v) + ", found " + std::to_string(found);
      return {};
    }
    auto v = script::value(w.rest());
    if (!v) return "expect: " + v.error();
    const platform::Key<std::string> typed{*key};
    if (!store.has(typed))
      return "expected text " + q(*key) + " " + q(*v) + ", found no object " + q(*key) + " in scene " +
             q(engine_.sceneName()) + " and no text stored under that key";
    const std::string found = store.get(typed);
    if (found != *v) return "expected text " + std::string(*key) + " " + q(*v) + ", found " + q(found);
    return {};
  }
  return "usage: expect scene|shown|hidden|text|int ...";
}

// Builds one line: the name and shown or hidden come first, then the tag, image, layer, position,
// text and slider value. Parts the object lacks are left out; the position is always there.
std::string ScriptRunner::describe(const engine::GameObject& o) const {
  std::string s = o.name + (o.activeInHierarchy() ? " shown" : " hidden");
  if (!o.tag.empty()) s += " tag=" + o.tag;
  // The id is checked against the number of images before its name is looked up, so a sprite
  // without a usable image just prints no image part.
  if (o.sprite && o.sprite->image.valid() && o.sprite->image.id < engine_.images().count())
    s += " image=" + engine_.images().name(o.sprite->image);
  // For an object with both a sprite and a label, the sprite's layer is the one printed.
  if (o.sprite)
    s += " layer=" + std::string(o.sprite->layer.name());
  else if (o.label)
    s += " layer=" + std::string(o.label->layer.name());
  const engine::Vec3 p = o.worldPosition();
  s += " pos=" + script::decimal(p.x) + "," + script::decimal(p.y);
  if (o.label) s += " text=" + q(o.label->text);
  if (const auto* slider = o.get<engine::Slider>()) s += " value=" + script::decimal(slider->value());
  return s;
}

// The words scene, int and text are tested first, so a printer or an object with one of these
// names cannot be reached here. What is printed stands on its own line before the "ok" of
// runLine().
ScriptRunner::Outcome ScriptRunner::print(std::string_view args) {
  Words w(args);
  const auto what = w.next();
  if (!what) return "usage: print OBJECT|scene|int KEY|text KEY";
  if (*what == "scene") {
    if (auto bad = leftover(w); !bad.empty()) return bad;
    out_ << engine_.sceneName() << '\n';
    return {};
  }
  if (*what == "int" || *what == "text") {
    const auto key = w.next();
    if (!key) return "usage: print " + std::string(*what) + " KEY";
    if (auto bad = leftover(w); !bad.empty()) return bad;
    const platform::KeyValueStore& store = engine_.store();
    if (*what == "int") {
      const platform::Key<std::int32_t> typed{*key};
      // Prints "coins=5" or, for a key not stored, "coins none". A missing key is an answer here,
      // not a failure as it is in `expect`.
      out_ << *key << (store.has(typed) ? "=" + std::to_string(store.get(typed)) : std::string(" none")) << '\n';
    } else {
      const platform::Key<std::string> typed{*key};
      out_ << *key << (store.has(typed) ? "=" + q(store.get(typed)) : std::string(" none")) << '\n';
    }
    return {};
  }
  if (auto bad = leftover(w); !bad.empty()) return bad;
  // What the scene adds (print board) comes before objects of the same name.
  if (const engine::Engine::Printer* printer = engine_.printer(std::string(*what))) {
    out_ << (*printer)() << '\n';
    return {};
  }
  const engine::GameObject* o = engine_.find(std::string(*what));
  if (!o) return "unknown object " + q(*what) + " in scene " + q(engine_.sceneName());
  out_ << describe(*o) << '\n';
  return {};
}

ScriptRunner::Outcome ScriptRunner::screenshot(std::string_view args) {
  Words w(args);
  auto path = script::value(w.rest());
  if (!path) return "screenshot: " + path.error();
  if (path->empty()) return "usage: screenshot FILE.png";
  std::string error;
  // `file` is the temporary name chosen by writeScreenshot(), not the script's path, so the host
  // draws without knowing the final name or the protected files.
  const auto write = [this](const std::string& file, std::string& why) { return host_.screenshot(file, why); };
  if (!writeScreenshot(*path, protected_, write, error)) return "screenshot: " + error;
  return {};
}

ScriptRunner::Outcome ScriptRunner::browser(std::string_view args) {
  Words w(args);
  const auto verb = w.next();
  if (!verb || (*verb != "approve" && *verb != "cancel")) return "usage: browser approve [NAME] | browser cancel";
  // Checked after the usage, so a mistyped verb is reported as such even in a run without a script
  // browser.
  if (browser_ == nullptr) return "browser: this run has no script browser";
  std::string why;
  if (*verb == "cancel") {
    if (auto bad = leftover(w); !bad.empty()) return bad;
    why = browser_->cancel();
  } else {
    // Trailing blanks are cut because the name is compared exactly with those on the page. If
    // nothing remains, approve() takes the first account offered.
    std::string name(w.rest());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    why = browser_->approve(name);
  }
  if (!why.empty()) return "browser " + std::string(*verb) + ": " + why;
  // Only after success: one frame for the game to act on the answer before the next command looks
  // at it.
  runFrames(1);
  return {};
}

}  // namespace app
