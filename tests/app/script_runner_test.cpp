// The script runner: every command, its answers, line numbers, and the two ways of running.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "script_fixture.h"

namespace {

using apptest::ScriptFixture;
using Mode = app::ScriptRunner::Mode;

// The print gives two lines, its value and then ok; the frames command has nothing to print and
// gives ok alone.
TEST(ScriptAnswers, EachCommandAnswersOkAfterItsPrintedLines) {
  ScriptFixture f;
  EXPECT_EQ(f.run("print scene\nframes 1\n"), "Board\nok\nok\n");
  EXPECT_EQ(f.exitCode, 0);
}

TEST(ScriptAnswers, BlankLinesAndCommentsAnswerNothingButCountAsLines) {
  ScriptFixture f;
  EXPECT_EQ(f.run("\n# a comment\n   \nbogus\n"), "fail: line 4: unknown command \"bogus\"\n");
}

TEST(ScriptAnswers, FailuresNameTheLineAndTheProblem) {
  struct Case {
    const char* line;
    const char* answer;
  };
  // The cases cover unknown and hidden objects, wrong argument counts, values of the wrong kind
  // and expectations that do not hold. Answers are compared whole, so rewording a message in the
  // runner means changing it here. In the escape case the script itself reads "bad\q" once C++ has
  // taken its own backslashes away.
  const Case cases[] = {
      {"tap nobody", "fail: line 1: unknown object \"nobody\" in scene \"Board\""},
      {"tap hiddenThing", "fail: line 1: object \"hiddenThing\" is hidden"},
      {"tap button extra", "fail: line 1: unexpected \"extra\" at the end of the line"},
      {"tap", "fail: line 1: usage: tap OBJECT"},
      {"wait soon", "fail: line 1: wait: \"soon\" is not a number of seconds"},
      {"wait -1", "fail: line 1: wait: \"-1\" is not a number of seconds"},
      {"frames 1.5", "fail: line 1: frames: \"1.5\" is not a count of frames"},
      {"drag handle 10", "fail: line 1: usage: drag OBJECT DX DY"},
      {"set int lives five", "fail: line 1: set: \"five\" is not a 32-bit integer"},
      {"set float x 1", "fail: line 1: usage: set int|text KEY VALUE"},
      {"expect scene Other", "fail: line 1: expected scene \"Other\", found \"Board\""},
      {"expect hidden button", "fail: line 1: expected \"button\" to be hidden, it is shown"},
      {"expect shown hiddenThing", "fail: line 1: expected \"hiddenThing\" to be shown, it is hidden"},
      {"expect shown ghost", "fail: line 1: unknown object \"ghost\" in scene \"Board\""},
      {"expect text answer \"Hello\"", "fail: line 1: expected text of \"answer\" \"Hello\", found \"Tap the button\""},
      {"expect text bar \"x\"", "fail: line 1: object \"bar\" has no text"},
      {"expect int lifes 5", "fail: line 1: expected int lifes 5, found none"},
      {"expect text answer \"bad\\q\"",
       "fail: line 1: expect: unknown escape \\q in a quoted value (use \\\" \\\\ or \\n)"},
      {"print ghost", "fail: line 1: unknown object \"ghost\" in scene \"Board\""},
      {"print", "fail: line 1: usage: print OBJECT|scene|int KEY|text KEY"},
      {"screenshot", "fail: line 1: usage: screenshot FILE.png"},
  };
  // A new fixture for each case keeps the line number at 1 and the scene and store untouched by
  // the case before.
  for (const Case& c : cases) {
    ScriptFixture f;
    EXPECT_EQ(f.run(std::string(c.line) + "\n"), std::string(c.answer) + "\n") << c.line;
    EXPECT_EQ(f.exitCode, 1) << c.line;
  }
}

TEST(ScriptModes, AScriptFileStopsAtTheFirstFail) {
  ScriptFixture f;
  const std::string answers = f.run("frames 1\nexpect scene Other\nset int reached 1\n", Mode::StopAtFirstFail);
  EXPECT_EQ(answers, "ok\nfail: line 2: expected scene \"Other\", found \"Board\"\n");
  EXPECT_EQ(f.exitCode, 1);
  // The answers alone would not show a third line that ran silently; the missing key does.
  EXPECT_FALSE(f.store->has("reached")) << "nothing after the fail runs";
}

TEST(ScriptModes, StandardInputAnswersEveryLineAndFailsAtTheEnd) {
  ScriptFixture f;
  const std::string answers = f.run("expect scene Other\nset int reached 1\nbogus\nprint int reached\n");
  EXPECT_EQ(answers,
            "fail: line 1: expected scene \"Other\", found \"Board\"\nok\n"
            "fail: line 3: unknown command \"bogus\"\nreached=1\nok\n");
  EXPECT_EQ(f.exitCode, 1);
  EXPECT_EQ(f.runner->failures(), 2);
}

TEST(ScriptTime, WaitRunsFramesForThatMuchTimeAndMovesTheClock) {
  ScriptFixture f;
  f.run("wait 1\n");
  EXPECT_EQ(f.engine->time().frameCount, 60u);
  f.run("wait 60\n");
  // 60 seconds at 60 frames each add 3600 to the 60 already run.
  EXPECT_EQ(f.engine->time().frameCount, 3660u);
  // The clock advances in steps of 1/60 second, which has no exact binary value, so the sum of 61
  // seconds is compared with a tolerance.
  EXPECT_NEAR(f.clock.now().secondsSince(f.start), 61.0, 1e-3);
  f.run("frames 3\nwait 0\n");
  // `frames 3` adds three and `wait 0` is accepted but adds none.
  EXPECT_EQ(f.engine->time().frameCount, 3663u);
}

// The clock may also go backwards: 3600 forward and 60 back leave it 3540 seconds after the start,
// with the frame count still 0.
TEST(ScriptTime, ClockJumpsWithoutRunningFrames) {
  ScriptFixture f;
  EXPECT_EQ(f.run("clock +3600\nclock -60\n"), "ok\nok\n");
  EXPECT_NEAR(f.clock.now().secondsSince(f.start), 3540.0, 1e-6);
  EXPECT_EQ(f.engine->time().frameCount, 0u);
}

// The second command sees the new text without any `frames` between, because the tap has already
// run the frame that delivers it.
TEST(ScriptInput, TapReachesTheObjectAndRunsOneFrame) {
  ScriptFixture f;
  EXPECT_EQ(f.run("tap button\nexpect text answer \"Let's spin!\"\n"), "ok\nok\n");
  EXPECT_EQ(f.component<apptest::Counter>("button").taps, 1);
  EXPECT_EQ(f.engine->time().frameCount, 1u);
}

TEST(ScriptInput, KeyHandsTheCanonicalNameToTheGameAndRunsOneFrame) {
  ScriptFixture f;
  std::vector<std::string> heard;
  f.engine->setKeyHandler([&](engine::Engine& e, const std::string& key) {
    heard.push_back(key);
    // Taps the screen at the button's centre instead of calling its component, so the tap has to
    // find the button by position.
    if (key == "Return") e.tapAt(e.screenCenter(*e.find("button")));
  });
  EXPECT_EQ(f.run("key escape\nkey Keypad 7\nkey Return\nkey\nkey Nope\n"),
            "ok\nok\nok\nfail: line 4: usage: key NAME\n"
            "fail: line 5: key: \"Nope\" is not a key name (Escape, Return, Space, Left, Q, ...)\n");
  // "escape" arrives as "Escape", and "Keypad 7" as one name despite its space. The two failed
  // lines never reach the handler, and they run no frame either: three good keys make three
  // frames.
  EXPECT_EQ(heard, (std::vector<std::string>{"Escape", "Keypad 7", "Return"}));
  EXPECT_EQ(f.component<apptest::Counter>("button").taps, 1) << "a key's tap goes where a finger's would";
  EXPECT_EQ(f.engine->time().frameCount, 3u);
}

// Guards the order within a tap: the scene change it asks for must be finished before the next
// script line is read, or `expect scene Other` would still find Board.
TEST(ScriptInput, ASceneLoadedByATapIsThereOnceTheTapHasRun) {
  ScriptFixture f;
  EXPECT_EQ(f.run("tap leave\nexpect scene Other\nexpect text title \"Other\"\n"), "ok\nok\nok\n");
}

TEST(ScriptInput, DragPressesAtTheCentreMovesAndReleasesByTheOffset) {
  ScriptFixture f;
  // Taken before the drag, as the point where the press is expected to land.
  const engine::Vec2 from = f.engine->screenCenter(*f.engine->find("handle"));
  EXPECT_EQ(f.run("drag handle 120 -40\n"), "ok\n");
  const auto& d = f.component<apptest::Dragged>("handle");
  // Only a lower limit, so the test does not depend on the exact number of steps the runner splits
  // a drag into.
  EXPECT_GE(d.moves, 3) << "moves over several frames";
  EXPECT_EQ(d.ends, 1);
  EXPECT_FLOAT_EQ(d.last.press.x, from.x);
  EXPECT_FLOAT_EQ(d.last.press.y, from.y);
  // `last` now holds the release, so this checks that the drag ended at the full offset and did
  // not stop at an earlier step.
  EXPECT_FLOAT_EQ(d.last.current.x - d.last.press.x, 120);
  EXPECT_FLOAT_EQ(d.last.current.y - d.last.press.y, -40);
}

TEST(ScriptStore, SetAndExpectIntegersAndTexts) {
  ScriptFixture f;
  // An unquoted text is the rest of the line as it stands, so the JSON keeps its inner quotes and
  // its space. A text in quotes has its escapes decoded, and printing encodes them again.
  const std::string answers = f.run(
      "set int currentLevel 3\n"
      "expect int currentLevel 3\n"
      "expect int currentLevel 4\n"
      "set text user {\"id\":\"x y\",\"lifes\":5}\n"
      "expect text user {\"id\":\"x y\",\"lifes\":5}\n"
      "set text note \"two\\nlines \\\"quoted\\\"\"\n"
      "print text note\n"
      "expect text currentLevel 3\n");
  EXPECT_EQ(answers,
            "ok\nok\nfail: line 3: expected int currentLevel 4, found 3\nok\nok\nok\n"
            "note=\"two\\nlines \\\"quoted\\\"\"\nok\n"
            "fail: line 8: expected text \"currentLevel\" \"3\", found no object \"currentLevel\" in scene \"Board\" "
            "and no text stored under that key\n");
  // Read from the store directly, since a mistake made alike by `set` and `expect` would cancel
  // out in the answers. The defaults 0 and "" differ from the expected values, so a missing key
  // fails.
  EXPECT_EQ(f.store->getInt("currentLevel", 0), 3);
  EXPECT_EQ(f.store->getText("user", ""), "{\"id\":\"x y\",\"lifes\":5}");
  EXPECT_EQ(f.store->getText("note", ""), "two\nlines \"quoted\"");
}

// A property appears only when the object has it, always in the same order, and the position
// leaves out z. The scene sets no layer on `answer`, so its layer=UI depends on the label's
// default.
TEST(ScriptPrint, ObjectsPrintWhatTheyHave) {
  ScriptFixture f;
  EXPECT_EQ(f.run("print button\nprint bar\nprint hiddenThing\nprint answer\n"),
            "button shown tag=btn image=square layer=UI pos=0.5,-1.25 text=\"Go\"\nok\n"
            "bar shown pos=0,-3 value=0.25\nok\n"
            "hiddenThing hidden pos=0,0\nok\n"
            "answer shown layer=UI pos=0,1 text=\"Tap the button\"\nok\n");
}

// Printing a missing key answers "none" and still counts as ok, whereas `expect int` on a missing
// key fails.
TEST(ScriptPrint, SceneStoreKeysAndScenePrinters) {
  ScriptFixture f;
  EXPECT_EQ(f.run("print scene\nprint int absent\nprint text absent\nset int n -7\nprint int n\nprint board\n"),
            "Board\nok\nabsent none\nok\nabsent none\nok\nok\nn=-7\nok\nboard: 19 cells\nok\n");
}

TEST(ScriptScreenshot, WritesAReferenceSizedPng) {
  ScriptFixture f;
  const std::string path = f.dir.file("shot.png");
  EXPECT_EQ(f.run("screenshot \"" + path + "\"\n"), "ok\n");
  const std::string png = testing_support::readBytes(path);
  // An ASSERT, because be32 below reads up to byte 23 and must not run on a shorter file.
  ASSERT_GE(png.size(), 24u);
  // Starts at 1 because the first byte of the PNG signature is not a letter.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Joins four bytes, highest first. The casts matter where char is signed: 720 is stored as 00 00
  // 02 D0, and D0 taken as a negative number would spoil the bits above it.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  // The width lies at byte 16, after the 8-byte signature and the length and type of the header
  // chunk, 4 bytes each; the height follows at 20.
  EXPECT_EQ(be32(16), 720u);
  EXPECT_EQ(be32(20), 1280u);

  // rfind with position 0 tests for a prefix, so the reason that follows it may be worded freely.
  EXPECT_EQ(f.run("screenshot " + f.dir.file("no/such/dir/x.png") + "\n").rfind("fail: line 1: screenshot: ", 0), 0u);
}

}  // namespace
