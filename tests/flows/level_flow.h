// Headless level flows: the game scene over a real store, with hand-made patterns one or two
// turns from solved put in place right after start-up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/cells.h"
#include "board/level.h"
#include "flows/flow_fixture.h"
#include "flows/records.h"
#include "level/game_manager.h"
#include "level/game_manager_test_seam.h"
#include "level/getting_point.h"
#include "level/point_flight.h"
#include "profile/record_store.h"
#include "profile/user.h"

namespace leveltest {

// Ring 9 turned anticlockwise carries the piece of cell 5 to cell 4, and that of cell 10 to 5.
inline constexpr int kSolvingRing = 9;
inline constexpr int kTargetCell = 4;
// Ring 13 touches none of cells 4, 5 and 10: a turn of it only spends a move.
inline constexpr int kIdleRing = 13;

class LevelFlow : public flowtest::Flow {
 public:
  explicit LevelFlow(std::uint64_t seed = 11) : Flow(seed) {}
  // Over the store in `folder`, which stays when the flow goes.
  LevelFlow(std::uint64_t seed, std::string folder) : Flow(seed, 1.0f / 60, std::move(folder)) {}

  // The stored state a level starts from: a record, the planet and level being played, the
  // tutorial done unless asked (then "hasTutorial" is left unwritten, which reads as 0), and the
  // music switch.
  void prepare(const profile::User& record, int planet = 0, int levelIndex = 0, bool tutorialDone = true,
               int soundOn = 1) {
    profile::storeUser(store(), record);
    store().setInt("currentPlanetPattern", planet);
    store().setInt("currentLevel", levelIndex);
    if (tutorialDone) store().setInt("hasTutorial", 1);
    store().setInt("SoundOn", soundOn);
    // Lives are counted from now, so the map a flow leaves for regains none.
    store().setText("lastLifeUsed", platform::formatLocalTime(clock().now()));
  }

  // Loads the game scene; the controller is found at once.
  level::GameManager& open() {
    load("Game");
    gm_ = nullptr;
    for (auto* o : engine().objects())
      if (auto* g = o->get<level::GameManager>()) gm_ = g;
    EXPECT_NE(gm_, nullptr) << "the game scene has no GameManager";
    return *gm_;
  }
  // Loads the scene and runs until the loading overlay has gone.
  level::GameManager& startLevel() {
    level::GameManager& g = open();
    EXPECT_TRUE(runUntil([&] { return g.startupDone() || !g.recordProblem().empty(); }, 10));
    return g;
  }
  level::GameManager& gm() { return *gm_; }

  // A pattern whose one target cell (4) wants the first gem kind, which stands `turns` turns of
  // ring 9 away from it (1: in cell 5, 2: in cell 10); every other cell holds a filler.
  board::Level pattern(int turns, int budget) const {
    const board::Chobi gem = gm_->gems.at(0);
    const board::Chobi filler = gm_->relleno.at(0);
    board::Level p;
    p.maxMoves = budget;
    p.patternToReachIndex = {kTargetCell};
    p.relleno = filler;
    p.patternToReach.assign(board::kCells, filler);
    p.currentPattern.assign(board::kCells, filler);
    p.patternToReach[kTargetCell] = gem;
    p.currentPattern[turns == 1 ? 5 : 10] = gem;
    return p;
  }
  // A pattern whose every cell holds a gem, kinds counted from `first`, with cell 4 wanting the
  // kind that stands in cell 5 (one turn of ring 9 away): solved by one turn, and another layout
  // for each `first`.
  board::Level colourful(int first) const {
    const auto& gems = gm_->gems;
    board::Level p;
    p.maxMoves = 6;
    p.relleno = gm_->relleno.at(0);
    p.currentPattern.assign(board::kCells, p.relleno);
    for (int k = 0; k < board::kCells; ++k) p.currentPattern[k] = gems.at(static_cast<std::size_t>(first + k) % 7);
    p.patternToReach.assign(board::kCells, p.relleno);
    p.patternToReachIndex = {kTargetCell};
    p.patternToReach[kTargetCell] = p.currentPattern[5];
    return p;
  }
  // Five patterns one turn from solved, with these budgets.
  void useOneTurnPatterns(const std::vector<int>& budgets) {
    std::vector<board::Level> list;
    for (int b : budgets) list.push_back(pattern(1, b));
    level::GameManagerTestSeam::usePatterns(*gm_, list);
  }

  // Turns a ring as a tap on its handler does, and runs until the movement has ended (in
  // level_flow.cpp, so that the flows do not rebuild with the ring table).
  void turn(int centre);
  void solve() { turn(kSolvingRing); }
  void spendMove() { turn(kIdleRing); }
  // Runs until the board takes taps again (the next pattern is set up).
  void untilPlayable() {
    EXPECT_TRUE(runUntil([&] { return !gm_->gameHasFinished; }, 3));
  }
  // Solves the pattern in play and waits until the next one is playable (or the level is over).
  void solveAndGoOn() {
    solve();
    run(level::GameManager::kNextPatternSeconds + 0.02);
  }
  // Every flying point lasts `seconds` from now on.
  void setFlightSeconds(float seconds) { gm_->scoreAnimation->get<level::PointFlight>()->duration = seconds; }
  int pointsInFlight() {
    int n = 0;
    for (auto* o : engine().objects())
      if (o != gm_->scoreAnimation && !o->removed() && o->get<level::GettingPoint>()) ++n;
    return n;
  }

  // The flying point spawned first among those still in the air.
  engine::GameObject* oldestPointInFlight() {
    engine::GameObject* oldest = nullptr;
    for (auto* o : engine().objects())
      if (o != gm_->scoreAnimation && !o->removed() && o->get<level::GettingPoint>())
        if (!oldest || o->serial() < oldest->serial()) oldest = o;
    return oldest;
  }

  // Puts a flying point on the bar at once, its flight over: it arrives in the next frame.
  void land(engine::GameObject& point) {
    point.get<level::PointFlight>()->duration = 1e-6f;
    point.setWorldPosition(gm_->progressBar->object().worldPosition());
  }

  profile::User storedUser() {
    auto loaded = profile::loadUser(store());
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    return loaded.user;
  }

 private:
  level::GameManager* gm_ = nullptr;
};

}  // namespace leveltest
