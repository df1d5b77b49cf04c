// Contact sheets of how the game looks and moves, for the eye: the direction arrows on every
// planet's theme. Written only when $HEXSPIN_SCREEN_DIR names a directory, e.g.
//   HEXSPIN_SCREEN_DIR=/tmp/screens build/test_flows --gtest_filter='FeelSheets.*'
// otherwise the tests skip, so a plain test run writes nothing.
#include "flows/feel_sheet.h"

#include <gtest/gtest.h>

#include "art/art.h"
#include "flows/level_flow.h"
#include "flows/tutorial_fixture.h"
#include "level/game_manager_test_seam.h"
#include "platform/engine/engine.h"

namespace {

using leveltest::LevelFlow;
using sheettest::cropShrink;
using sheettest::grab;

class FeelSheets : public testing::Test {
 protected:
  void SetUp() override {
    if (sheettest::screenDir().empty()) GTEST_SKIP() << "set HEXSPIN_SCREEN_DIR to write the sheets";
    std::filesystem::create_directories(sheettest::screenDir());
  }
};

// The lower half of the game screen on each theme, left arrow selected, then right.
TEST_F(FeelSheets, ArrowsOnEveryTheme) {
  std::vector<engine::Pixmap> shots;
  for (int theme = 0; theme < art::kPlanetThemes; ++theme) {
    LevelFlow f;
    f.prepare(flowtest::recordWith(5, {0}, false, theme + 1), theme, 0);
    f.startLevel();
    if (theme % 2 == 1) f.tap("tutorialArrowR");
    f.run(0.2);
    shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 1000, 1280, 2));
  }
  sheettest::writeSheet(shots, 2, "sheet-arrows.png");
}

// A solve, frame by frame: the glow over the matched cell, the next pattern coming in.
TEST_F(FeelSheets, ASolveMidTransition) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  f.startLevel();
  std::vector<board::Level> list;
  for (int k = 0; k < 5; ++k) list.push_back(f.colourful(k * 3));
  level::GameManagerTestSeam::usePatterns(f.gm(), list);
  f.run(0.1);
  std::vector<engine::Pixmap> shots;
  shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 3));
  f.solve();
  for (double step : {0.0, 0.08, 0.07, 0.1, 0.15, 0.3}) {
    f.run(step);
    shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 3));
  }
  sheettest::writeSheet(shots, 4, "sheet-solve.png");
}

// The pieces in place on each theme: several target cells, some matched and some not.
TEST_F(FeelSheets, InPlaceMarksOnEveryTheme) {
  std::vector<engine::Pixmap> shots, near;
  for (int theme = 0; theme < art::kPlanetThemes; ++theme) {
    LevelFlow f;
    f.prepare(flowtest::recordWith(5, {0}, false, theme + 1), theme, 0);
    auto& gm = f.startLevel();
    board::Level p = f.colourful(theme);
    p.patternToReachIndex = {0, 4, 8, 9, 13, 16, 18};
    for (int cell : p.patternToReachIndex) p.patternToReach[cell] = p.currentPattern[cell];
    p.patternToReach[4] = p.currentPattern[5];  // one turn away
    p.patternToReach[13] = p.currentPattern[14];
    level::GameManagerTestSeam::usePatterns(gm, std::vector<board::Level>(5, p));
    f.run(0.5);
    const engine::Pixmap screen = grab(f.fullEngine(), f.log());
    shots.push_back(cropShrink(screen, 430, 1130, 2));
    // Two themes, the lightest and a dark one, as large as on the phone.
    if (theme == 2 || theme == 7) near.push_back(cropShrink(screen, 500, 1100, 1));
  }
  sheettest::writeSheet(shots, 5, "sheet-in-place.png");
  sheettest::writeSheet(near, 2, "sheet-in-place-near.png");
}

// Each panel as it comes in (a third, two thirds and all of its ease) and as it fades out (a third
// and two thirds); then the loading overlay.
TEST_F(FeelSheets, PanelsMidEaseAndTheLoadingOverlay) {
  std::vector<engine::Pixmap> shots;
  for (const char* panel : {"pausePanel", "WinMovesObject", "LoseGameObject", "ENDGameObject"}) {
    LevelFlow f;
    f.prepare(flowtest::recordWith(5, {0}));
    f.startLevel();
    f.gm().hidePanels();
    f.find(panel)->setActive(true);
    for (double step : {0.08, 0.08, 0.2}) {
      f.run(step);
      shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 3));
    }
    f.find(panel)->setActive(false);
    for (double step : {0.067, 0.067}) {
      f.run(step);
      shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 3));
    }
  }
  {
    LevelFlow f;
    f.prepare(flowtest::recordWith(0, {3, 0}));
    f.load("SelectLevel");
    f.run(1);
    f.tap("ManageLevelView1");
    for (double step : {0.08, 0.08, 0.2}) {
      f.run(step);
      shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 3));
    }
    f.tap("closeMoreLifes");
    for (double step : {0.067, 0.067}) {
      f.run(step);
      shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 3));
    }
  }
  {
    LevelFlow f;
    f.prepare(flowtest::recordWith(5, {0}));
    f.open();
    for (double step : {0.1, 0.3, 0.3}) {
      f.run(step);
      shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 3));
    }
  }
  sheettest::writeSheet(shots, 5, "sheet-panels.png");
}

// The planet map with a life coming back, the game's counters, and the intro's rocket landed.
TEST_F(FeelSheets, MapCountersAndTheLanding) {
  std::vector<engine::Pixmap> shots;
  for (int theme : {2, 9}) {
    LevelFlow f;
    f.prepare(flowtest::recordWith(3, {3, 2, 1, 0}, false, theme + 1), theme, 0);
    f.load("SelectLevel");
    f.run(1.5);
    shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 2));
    f.load("Game");
    f.run(5);
    shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 2));
  }
  {
    LevelFlow f;
    f.load("Intro");
    f.run(4.5);
    shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 2));
  }
  sheettest::writeSheet(shots, 5, "sheet-map.png");
}

// Every step of the tutorial as the player reads it.
TEST_F(FeelSheets, EveryTutorialStep) {
  tutorialtest::TutorialFlow f;
  auto& gm = f.begin();
  std::vector<engine::Pixmap> shots;
  for (double t : {0.01, 4.01, 11.01, 18.01, 25.01, 32.01, 39.01}) {
    f.at(t + 0.02);
    shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 3));
  }
  EXPECT_TRUE(f.turnByTap(tutorialtest::kTurnRing));
  f.run(0.12);
  shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 3));
  EXPECT_TRUE(f.tap("tutorialArrowR"));
  EXPECT_TRUE(f.turnByTap(tutorialtest::kTurnRing));
  for (int step : {8, 9, 10}) {
    EXPECT_TRUE(f.runUntil([&] { return gm.tutorialStep == step; }, 8));
    f.run(0.05);
    shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 3));
  }
  sheettest::writeSheet(shots, 6, "sheet-tutorial.png");
}

// The travel map with planets reached and not, and the menu's planets page.
TEST_F(FeelSheets, TravelMapAndPlanetsReached) {
  std::vector<engine::Pixmap> shots;
  for (int planet : {3, 7}) {
    LevelFlow f;
    f.prepare(flowtest::recordWith(5, {3}, true, planet + 1), planet, 0);
    f.load("Progress");
    f.run(0.5);
    shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 2));
    f.run(4);
    shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 2));
  }
  {
    LevelFlow f;
    f.prepare(flowtest::recordWith(5, {3}, true, 4), 3, 0);
    f.store().setInt("HasIntro", 1);
    f.load("Menu");
    f.run(0.5);
    const engine::Vec2 at = f.engine().screenCenter(*f.find("MenuSwiper"));
    f.fullEngine().pointerDown(at);
    for (int k = 1; k <= 6; ++k) {
      f.fullEngine().pointerMove({at.x - 60.0f * k, at.y});
      f.frame();
    }
    f.fullEngine().pointerUp({at.x - 360, at.y});
    f.run(1.5);
    shots.push_back(cropShrink(grab(f.fullEngine(), f.log()), 0, 1280, 2));
  }
  sheettest::writeSheet(shots, 5, "sheet-travel.png");
}

}  // namespace
