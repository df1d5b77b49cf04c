// The "Game" scene: the two boards, played right away pattern after pattern.
//
// Until the level play (start-up sequence, points, panels, tutorial) takes over, a small board
// controller lays out pattern 0 of the stored planet and level at once, and when a pattern is
// solved or runs out of moves it says so in the log and lays out the next one.
#include <string>

#include "board/game_manager_board.h"
#include "platform/engine/engine.h"
#include "profile/keys.h"
#include "scenes/game_boards.h"
#include "scenes/scenes.h"

namespace scenes {

namespace {

class BoardPlay : public board::GameManagerBoard {
 public:
  void onCreate() override {
    getInitialPosition();
    currentPlanetPattern =
        engine().store().getInt(profile::keys::kCurrentPlanetPattern, profile::keys::kCurrentPlanetPatternDefault);
    generatePatterns();
    if (patternList.empty()) return;
    currentLevel = 0;
    createLevel(patternList[0]);
    start(VibrateSomeNPCsCoroutine());
  }

 protected:
  engine::Sequence PointAnimation(int, int) override {
    engine().log().write("pattern " + std::to_string(currentLevel) + " solved");
    co_await engine::wait(0.1);
    layOutNext();
  }

  void winMoves() override {
    engine().log().write("pattern " + std::to_string(currentLevel) + " out of moves");
    start(nextAfterPause());
  }

 private:
  engine::Sequence nextAfterPause() {
    co_await engine::wait(0.5);
    layOutNext();
  }

  void layOutNext() {
    if (++currentLevel >= static_cast<int>(patternList.size())) {
      engine().log().write("level patterns played: new patterns");
      generatePatterns();
      currentLevel = 0;
      if (patternList.empty()) return;
    }
    createLevel(patternList[currentLevel]);
    gameHasFinished = false;
  }
};

}  // namespace

void buildGame(engine::Engine& e) {
  auto& gm = e.create("GameManager").add<BoardPlay>();
  game::buildBoards(e, gm);
}

}  // namespace scenes
