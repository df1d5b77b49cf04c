// The keyboard, headless: each key reaches the action of the button it stands for, through the
// same tap, and meets the same locks: a level played by keys ends where the same level played by
// taps does.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "flows/level_flow.h"
#include "menus/menu_swiper.h"
#include "platform/engine/engine.h"
#include "platform/gameservices/games_screens.h"

namespace {

using leveltest::LevelFlow;

// What a player sees of a level: the pieces, the arrows, the panels, the moves, the screen.
std::string snapshot(LevelFlow& f) {
  // Outside the game scene the name alone is compared, as the boards, arrows and panels below
  // belong to a level.
  std::string s = f.scene();
  if (f.scene() != "Game") return s;
  if (const auto* board = f.fullEngine().printer("board")) s += " | " + (*board)();
  if (const auto* pattern = f.fullEngine().printer("pattern")) s += " | " + (*pattern)();
  // The images stand for state that no printer gives here: which way the arrows are set and how
  // the music switch stands.
  s += " | " + f.imageOf("tutorialArrowL") + " " + f.imageOf("tutorialArrowR") + " " + f.imageOf("OffMusic");
  s += " sound " + std::to_string(f.store().getInt("SoundOn", -1));
  // Only open panels add their name, so opening or closing one changes the text. A hint costs no
  // move and turns nothing, so hintRing is what makes it visible here.
  for (const char* panel : {"pausePanel", "WinMovesObject", "LoseGameObject", "ENDGameObject", "hintRing"})
    if (f.shown(panel)) s += std::string(" ") + panel;
  return s;
}

// Two runs of the same level from the same seed, one played by taps and one by keys.
struct Twins {
  // Both runs must go through the same calls and the same number of frames, or their snapshots
  // would differ for reasons that have nothing to do with the keys.
  LevelFlow taps, keys;
  void start() {
    for (LevelFlow* f : {&taps, &keys}) {
      f->prepare(flowtest::recordWith(5, {0}));
      f->startLevel();
    }
  }
  // One frame follows the key because Flow::tap also runs one after letting go; the two runs thus
  // stay at the same game time.
  void press(const std::string& key) {
    keys.fullEngine().keyDown(key);
    keys.frame();
  }
  void both(const std::string& key, const std::string& button) {
    EXPECT_TRUE(taps.tap(button)) << button;
    press(key);
  }
  void run(double seconds) {
    taps.run(seconds);
    keys.run(seconds);
  }
};

struct Presses {
  const char* what;
  std::vector<std::pair<const char*, const char*>> steps;  // key, and the button it stands for
};

class GameKeys : public ::testing::TestWithParam<Presses> {};

// After each step the two runs must look alike, and the key run must also differ from the step
// before. Without that second check, a key and a tap that both did nothing would pass. In
// RightThenLeft, for example, Left is compared with the state after Right, so turning the arrows
// back counts as a change.
TEST_P(GameKeys, EachKeyDoesWhatTheTapOnItsButtonDoes) {
  Twins t;
  t.start();
  std::string last = snapshot(t.keys);
  for (const auto& [key, button] : GetParam().steps) {
    t.both(key, button);
    // A second lets a ring turn finish, so the next step does not meet the lock of a running turn.
    // It must not outlast the hint, whose ring is still looked for in the snapshot.
    t.run(1);
    const std::string now = snapshot(t.keys);
    EXPECT_EQ(now, snapshot(t.taps)) << key << " against a tap on " << button;
    EXPECT_NE(now, last) << key << " changed nothing";
    last = now;
  }
  // The click sound leaves no trace in the snapshot, so it is counted apart: a key that skipped
  // the button's own tap could reach the same state in silence.
  EXPECT_EQ(t.keys.timesPlayed("click"), t.taps.timesPlayed("click"));
}

// The cell keys lie on the keyboard as the inner cells lie on the board, in rows of two, three and
// two: R T, D F G, C V for cells 4 5, 8 9 10, 13 14, and the same shape on the keypad. Rows that
// need a pause open it with Escape first, since the keys after it act on the pause menu. `what`
// becomes the test's name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, GameKeys,
    ::testing::Values(Presses{"RightArrow", {{"Right", "tutorialArrowR"}}},
                      Presses{"EThenQ", {{"E", "tutorialArrowR"}, {"Q", "tutorialArrowL"}}},
                      Presses{"RightThenLeft", {{"Right", "tutorialArrowR"}, {"Left", "tutorialArrowL"}}},
                      Presses{"CellsByLetter",
                              {{"R", "rotate4"},
                               {"T", "rotate5"},
                               {"D", "rotate8"},
                               {"F", "rotate9"},
                               {"G", "rotate10"},
                               {"C", "rotate13"},
                               {"V", "rotate14"}}},
                      Presses{"CellsByKeypad",
                              {{"Keypad 7", "rotate4"},
                               {"Keypad 9", "rotate5"},
                               {"Keypad 4", "rotate8"},
                               {"Keypad 5", "rotate9"},
                               {"Keypad 6", "rotate10"},
                               {"Keypad 1", "rotate13"},
                               {"Keypad 3", "rotate14"}}},
                      Presses{"ClockwiseTurn", {{"E", "tutorialArrowR"}, {"F", "rotate9"}}},
                      Presses{"PauseAndResumeByEscape", {{"Escape", "backToHome"}, {"Escape", "Keep"}}},
                      Presses{"PauseAndResumeByReturn", {{"Escape", "backToHome"}, {"Return", "Keep"}}},
                      Presses{"ResumeBySpace", {{"Escape", "backToHome"}, {"Space", "Keep"}}},
                      Presses{"MusicInThePause", {{"Escape", "backToHome"}, {"M", "OffMusic"}}},
                      Presses{"Hint", {{"H", "hintButton"}}},
                      Presses{"LeaveFromThePause", {{"Escape", "backToHome"}, {"L", "GoHome"}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(GameKeyLocks, AKeyDuringARingTurnIsDroppedAsATapIs) {
  Twins t;
  t.start();
  // Only one frame passes between the two presses, so the second one arrives while ring 9 is still
  // moving.
  t.both("F", "rotate9");
  t.both("R", "rotate4");  // the first turn still runs
  t.run(1);
  EXPECT_EQ(snapshot(t.keys), snapshot(t.taps));
  EXPECT_EQ(t.keys.gm().cantMoves, t.taps.gm().cantMoves);
}

TEST(GameKeyLocks, EscapeUnderTheLoadingOverlayPausesNothing) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  // open() is used in place of startLevel() because the overlay must still be up when the key
  // comes, which the assertion below confirms.
  f.open();
  f.frames(2);
  ASSERT_TRUE(f.shown("loadingScreen"));
  f.fullEngine().keyDown("Escape");
  f.frame();
  EXPECT_FALSE(f.shown("pausePanel")) << "the overlay takes the tap, as it does a finger's";
}

TEST(GameKeyLocks, CellKeysDoNothingWhilePaused) {
  Twins t;
  t.start();
  t.both("Escape", "backToHome");
  const std::string paused = snapshot(t.keys);
  // Only the key run gets this press; it is compared with its own paused state, not with the
  // tapped run. The second that follows would let a wrongly started turn show.
  t.press("F");
  t.run(1);
  EXPECT_EQ(snapshot(t.keys), paused);
}

// Each panel's keys press its buttons: Return the main one, Escape the way out.
struct PanelKeys {
  const char* panel;
  const char* key;
  const char* button;
};

class PanelKeyTable : public ::testing::TestWithParam<PanelKeys> {};

// The panel is opened by hand in both runs, which spares playing a level to its loss or end. Each
// row then presses the key in one run and taps the named button in the other.
TEST_P(PanelKeyTable, AKeyOnAnOpenPanelPressesItsButton) {
  const PanelKeys& row = GetParam();
  Twins t;
  t.start();
  for (LevelFlow* f : {&t.taps, &t.keys}) {
    // Closing the others first leaves the row's panel as the only one open, so no other panel can
    // take the key or cover the button.
    f->gm().hidePanels();
    f->find(row.panel)->setActive(true);
    f->frame();
  }
  t.both(row.key, row.button);
  t.run(0.5);
  EXPECT_EQ(snapshot(t.keys), snapshot(t.taps));
  EXPECT_EQ(t.keys.timesPlayed("click"), t.taps.timesPlayed("click"));
}

// The test's name is the panel followed by the key, so each pair may appear only once. On the end
// panel both keys lead to the same button. snapshot() does not list problemPanel, so its row is
// told by the rest of the snapshot and by the click count.
INSTANTIATE_TEST_SUITE_P(Panels, PanelKeyTable,
                         ::testing::Values(PanelKeys{"LoseGameObject", "Return", "RetryLose"},
                                           PanelKeys{"LoseGameObject", "Escape", "GoHomeLose"},
                                           PanelKeys{"ENDGameObject", "Return", "NextGame"},
                                           PanelKeys{"ENDGameObject", "Escape", "NextGame"},
                                           PanelKeys{"WinMovesObject", "Escape", "GoHomeOffer"},
                                           PanelKeys{"WinMovesObject", "Return", "WinMovies"},
                                           PanelKeys{"problemPanel", "Return", "GoHomeProblem"}),
                         [](const auto& info) { return std::string(info.param.panel) + info.param.key; });

TEST(SoundKey, MFlipsTheMusicSwitchWhetherItShowsOrNot) {
  LevelFlow f;
  // The level starts with the music on, so the first M must store 0 and the second 1. The fallback
  // of -1 in the checks cannot be mistaken for either.
  f.prepare(flowtest::recordWith(5, {0}), 0, 0, true, 1);
  f.startLevel();
  f.fullEngine().keyDown("M");
  f.frame();
  EXPECT_EQ(f.store().getInt("SoundOn", -1), 0);
  EXPECT_TRUE(f.shown("hintLine")) << "a hidden switch says what it did";
  EXPECT_EQ(f.find("hintLineText")->text(), "Music off");
  // Opening the pause menu brings the switch into view, so the second M below covers the case
  // where it shows.
  ASSERT_TRUE(f.tap("backToHome"));
  EXPECT_EQ(f.imageOf("OffMusic"), "music-off") << "the pause menu shows what M did";
  f.fullEngine().keyDown("M");
  f.frame();
  EXPECT_EQ(f.store().getInt("SoundOn", -1), 1);
  EXPECT_EQ(f.imageOf("OffMusic"), "music-on");
  f.run(2);
  EXPECT_FALSE(f.shown("hintLine")) << "the line goes after a moment";
}

TEST(MapKeys, ReturnPlaysTheFurthestOpenLevelAndEscapeGoesHome) {
  LevelFlow f;
  // Levels count from 0: three entries make index 2 the furthest open level, and that is the value
  // Return must leave in currentLevel.
  f.prepare(flowtest::recordWith(5, {3, 2, 0}));
  f.store().setInt("HasIntro", 1);
  f.load("SelectLevel");
  f.frames(2);
  f.fullEngine().keyDown("Return");
  f.frame();
  EXPECT_EQ(f.scene(), "Game");
  EXPECT_EQ(f.store().getInt("currentLevel", -1), 2);

  // Return has left the map for the level, so the map is loaded again before Escape is tried on
  // it.
  f.load("SelectLevel");
  f.frames(2);
  f.fullEngine().keyDown("Escape");
  f.frame();
  EXPECT_EQ(f.scene(), "Menu");
  f.frames(2);
  f.fullEngine().keyDown("Return");
  f.frame();
  EXPECT_EQ(f.scene(), "SelectLevel") << "Return on the menu is its Play button";
}

// The counterpart of the LeaveFromThePause row above, where the same key does leave once Escape
// has opened the pause menu.
TEST(GameKeyLocks, LLeavesOnlyFromThePauseMenu) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  f.startLevel();
  f.fullEngine().keyDown("L");
  f.frame();
  EXPECT_EQ(f.scene(), "Game") << "no key in play gives up the level";
}

// Two runs of the same screen, one given a tap (or a drag) and one a key.
struct ScreenTwins {
  LevelFlow taps, keys;
  void open(const profile::User& record, const std::string& scene) {
    for (LevelFlow* f : {&taps, &keys}) {
      f->prepare(record);
      f->store().setInt("HasIntro", 1);
      f->load(scene);
      f->frames(2);
    }
  }
  // What the key and the button can change outside a level: the scene, the stored keys, the pager
  // and a request for the leaderboard. The pager's place is written with six decimals, so both
  // runs must have come to rest before they are compared. Nobody is signed in here, so the request
  // for the leaderboard is known by its line in the log.
  std::string seen(LevelFlow& f) {
    std::string s = f.scene() + "\n" + flowtest::keySnapshot(f.store());
    if (auto* pager = f.find("MenuSwiper"))
      s += "pager at " + std::to_string(pager->position.x) + " page " +
           std::to_string(pager->get<menus::MenuSwiper>()->page());
    s += f.log().contains("Cannot show leaderboard : not authenticated") ? " asked for the leaderboard" : "";
    return s;
  }
};

TEST(MapKeys, ReturnOnAFinishedPlanetIsItsNextPlanetButton) {
  ScreenTwins t;
  // All ten levels are done and the planet is marked finished, so Return has no level left to play
  // and must press NextPlanet instead.
  t.open(flowtest::recordWith(5, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, true), "SelectLevel");
  ASSERT_TRUE(t.taps.tap("NextPlanet"));
  t.keys.fullEngine().keyDown("Return");
  t.keys.frame();
  EXPECT_EQ(t.keys.scene(), "Progress");
  EXPECT_EQ(t.seen(t.keys), t.seen(t.taps));
  EXPECT_EQ(t.keys.timesPlayed("click"), t.taps.timesPlayed("click"));
}

struct MenuPress {
  const char* what;
  const char* key;
  const char* button;  // tapped in the other run; "" for a drag of the pager
  int drag;            // pixels the finger moves to the right on the pager (a long drag)
};

class MenuKeys : public ::testing::TestWithParam<MenuPress> {};

// One run is tapped or dragged and the other gets the key; both then run on until they are still
// and must look alike. The state before the key is kept to prove that the key did something at
// all.
TEST_P(MenuKeys, EachKeyDoesWhatItsButtonOrASwipeDoes) {
  const MenuPress& c = GetParam();
  ScreenTwins t;
  t.open(flowtest::recordWith(5, {0}), "Menu");
  if (!*c.button) {
    // A page to the right first, so a swipe either way has a page to go to.
    for (LevelFlow* f : {&t.taps, &t.keys}) {
      // Both runs turn the page the same way and get three seconds to settle, so they start the
      // comparison from the same place.
      f->find("MenuSwiper")->get<menus::MenuSwiper>()->turnPage(1);
      f->run(3);
    }
  }
  const std::string before = t.seen(t.keys);
  if (*c.button) {
    ASSERT_TRUE(t.taps.tap(c.button));
  } else {
    engine::Engine& e = t.taps.fullEngine();
    const engine::Vec2 at = e.screenCenter(*t.taps.find("MenuSwiper"));
    e.pointerDown(at);
    // The finger moves in six equal steps with a frame after each, so the pager sees a drag and
    // not a jump: for -360 it goes 60 pixels to the left at a time.
    for (int k = 1; k <= 6; ++k) {
      e.pointerMove({at.x + static_cast<float>(c.drag * k) / 6, at.y});
      t.taps.frame();
    }
    e.pointerUp({at.x + static_cast<float>(c.drag), at.y});
  }
  t.keys.fullEngine().keyDown(c.key);
  t.keys.frame();
  // A drag has taken six frames and the key only one, so the runs are a few frames apart. Three
  // seconds let both pagers reach their page, after which that difference no longer shows.
  t.taps.run(3);
  t.keys.run(3);
  EXPECT_EQ(t.seen(t.keys), t.seen(t.taps));
  EXPECT_NE(t.seen(t.keys), before) << c.key << " changed nothing";
}

// The signs are those of the finger, not of the page: dragging to the left (-360) brings the page
// on the right, which is what Right and E do.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuKeys,
    ::testing::Values(MenuPress{"Scores", "S", "topLoader", 0}, MenuPress{"SignIn", "I", "NavigateSignup", 0},
                      MenuPress{"PageRight", "Right", "", -360}, MenuPress{"PageRightByE", "E", "", -360},
                      MenuPress{"PageLeft", "Left", "", 360}, MenuPress{"PageLeftByQ", "Q", "", 360}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(MapKeys, EscapeClosesTheOutOfLivesPanelAndReturnPlaysNothingThrough) {
  LevelFlow f;
  // With 0 as the first value, tapping a level opens the moreLifes panel instead of the game.
  f.prepare(flowtest::recordWith(0, {3, 0}));
  f.load("SelectLevel");
  f.frames(2);
  ASSERT_TRUE(f.tap("ManageLevelView1"));
  ASSERT_TRUE(f.shown("moreLifes"));
  f.fullEngine().keyDown("Escape");
  f.frame();
  EXPECT_FALSE(f.shown("moreLifes"));
  // Without a panel Escape would leave the map for the menu, so staying here shows that the panel
  // used up the key.
  EXPECT_EQ(f.scene(), "SelectLevel");
}

TEST(PlatformScreenKeys, EscapeClosesTheLeaderboardFirst) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  f.startLevel();
  // The platform's screens are opened over a running level, where Escape would otherwise open the
  // pause menu. One press must close the upper screen and go no further.
  gameservices::GamesScreens screens(f.engine());
  screens.openLeaderboard("Loading\u2026");
  f.frame();
  f.fullEngine().keyDown("Escape");
  f.frame();
  EXPECT_FALSE(screens.isOpen());
  EXPECT_FALSE(f.shown("pausePanel")) << "the screen over the level took the key";
}

// The window's title names the screen the player is on.
TEST(ScreenTitle, EachScreenNamesItselfInTheTitle) {
  LevelFlow f;
  // Planet and level are stored from 0 and shown from 1: 1 and 3 here become "Planet 2, level 4"
  // in the title.
  f.prepare(flowtest::recordWith(5, {3, 3, 3, 0}, false, 2), 1, 3);
  const std::pair<const char*, const char*> rows[] = {{"Menu", "hexspin"},
                                                      {"SelectLevel", "hexspin \u2014 Planet 2"},
                                                      {"Game", "hexspin \u2014 Planet 2, level 4"},
                                                      {"Progress", "hexspin \u2014 Travel map"},
                                                      {"SignUp", "hexspin \u2014 Sign in"}};
  for (const auto& [scene, title] : rows) {
    // The title is read straight after the load with no frame in between, so a scene must have set
    // it by the time load() returns.
    f.load(scene);
    EXPECT_EQ(f.fullEngine().title(), title) << scene;
  }
}

}  // namespace
