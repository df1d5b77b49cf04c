// Pictures of the game scene's states to look at by eye: playing, a point in flight, the end
// panel with three stars, the offer, the lose panel, the pause menu and a refused record. They
// are written only when $HEXSPIN_SCREEN_DIR names a directory, e.g.
//   HEXSPIN_SCREEN_DIR=/tmp/screens build/test_flows --gtest_filter='LevelScreens.*'
// otherwise the test skips, so a plain test run writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "flows/level_flow.h"
#include "platform/engine/engine.h"
#include "platform/render/offscreen.h"

namespace {

using leveltest::LevelFlow;

std::filesystem::path screenDir() {
  const char* env = std::getenv("HEXSPIN_SCREEN_DIR");
  return env ? std::filesystem::path(env) : std::filesystem::path();
}

class LevelScreens : public testing::Test {
 protected:
  void SetUp() override {
    if (screenDir().empty()) GTEST_SKIP() << "set HEXSPIN_SCREEN_DIR to write the pictures";
    std::filesystem::create_directories(screenDir());
  }
  // A fresh offscreen screen for every picture: each flow has its own engine and image bank, and
  // a screen keeps the bank it was opened on.
  void shot(LevelFlow& f, const std::string& name) {
    auto made = platform::Offscreen::open(f.engine().images(), f.log());
    ASSERT_TRUE(made) << made.error();
    auto screen = std::move(made).value();
    screen->draw(f.fullEngine().drawList());
    const std::string path = (screenDir() / name).string();
    std::string error;
    ASSERT_TRUE(screen->screenshot(path, &error)) << error;
    std::printf("screen: %s\n", path.c_str());
  }
};

TEST_F(LevelScreens, PlayingWonAndLost) {
  {
    LevelFlow f;
    profile::User u = flowtest::recordWith(4, {3, 0});
    u.points = 340;
    f.prepare(u, 0, 1);
    auto& gm = f.startLevel();
    shot(f, "game-playing.png");
    f.useOneTurnPatterns({6, 6, 6, 6, 6});
    f.solveAndGoOn();
    f.run(0.8);
    f.solveAndGoOn();
    f.run(0.25);
    shot(f, "game-point-in-flight.png");
    for (int k = 0; k < 3; ++k) {
      f.run(0.6);
      f.solveAndGoOn();
    }
    ASSERT_TRUE(f.runUntil([&] { return gm.levelEnded(); }, 3));
    f.run(0.45);
    shot(f, "game-stars-appearing.png");
    f.run(1.5);
    shot(f, "game-end-three-stars.png");
  }
  {
    LevelFlow f;
    f.prepare(flowtest::recordWith(2, {0}), 3, 0);
    f.store().setText("user", profile::toJson(flowtest::recordWith(2, {0}, false, 4)));
    auto& gm = f.startLevel();
    f.useOneTurnPatterns({1, 1, 1, 1, 1});
    ASSERT_TRUE(f.tap("backToHome"));
    shot(f, "game-paused.png");
    ASSERT_TRUE(f.tap("Keep"));
    f.spendMove();
    f.run(0.3);
    shot(f, "game-offer.png");
    gm.cantMoves = 5;
    gm.cantMovesText->setText("5");
    gm.gameHasFinished = false;
    gm.moreMoves();
    for (int k = 0; k < 5; ++k) f.spendMove();
    f.run(0.3);
    shot(f, "game-lost.png");
  }
  {
    LevelFlow f;
    f.prepare(flowtest::recordWith(2, {0}), 0, 4);
    f.startLevel();
    f.run(0.5);
    shot(f, "game-refused.png");
  }
}

}  // namespace
