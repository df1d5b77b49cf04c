// Headless tutorial flows: a first level on a store whose "hasTutorial" is 0, with patterns that the
// tutorial's two turns cannot solve, timed from the moment the loading overlay closes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flows/level_flow.h"
#include "level/game_manager.h"
#include "level/game_manager_test_seam.h"
#include "platform/engine/animator.h"

namespace tutorialtest {

// The tutorial's two turns go to ring 13, which never touches the target cell of these patterns.
inline constexpr int kTurnRing = leveltest::kIdleRing;
inline constexpr int kBudget = 20;

class TutorialFlow : public leveltest::LevelFlow {
 public:
  // A first level with the tutorial due ("hasTutorial" 0 unless `tutorialDone`), run up to the
  // overlay's close, which is time 0 of at().
  level::GameManager& begin(int soundOn = 1, bool tutorialDone = false) {
    prepare(flowtest::recordWith(5, {0}), 0, 0, tutorialDone, soundOn);
    level::GameManager& g = startLevel();
    closedAt_ = engine().time().time;
    std::vector<board::Level> list;
    for (int k = 0; k < 5; ++k) list.push_back(pattern(2, kBudget));
    level::GameManagerTestSeam::usePatterns(g, list);
    return g;
  }
  // Runs until `seconds` after the overlay closed (the first frame at or past it).
  void at(double seconds) { run(closedAt_ + seconds - engine().time().time); }
  // Runs up to the last frame before `seconds` after the overlay closed.
  void before(double seconds) {
    while (engine().time().time + frameTime() < closedAt_ + seconds - 1e-9) frame();
  }
  double sinceClose() { return engine().time().time - closedAt_; }

  // A tap on the ring handler of `centre`, as the player's finger; runs until the movement ends.
  ::testing::AssertionResult turnByTap(int centre) {
    auto hit = tap("rotate" + std::to_string(centre));
    if (!hit) return hit;
    if (!gm().isTranslating) return ::testing::AssertionFailure() << "the tap on ring " << centre << " was refused";
    if (!runUntil([&] { return !gm().isTranslating; }, 3))
      return ::testing::AssertionFailure() << "the movement never ended";
    return ::testing::AssertionSuccess();
  }

  // The name of an object's draw layer; empty when it has neither image nor text.
  static std::string layerName(const engine::GameObject* o) {
    const auto layer = o->layer();
    return layer ? std::string(layer->name()) : std::string();
  }

  // The draw layer shared by the pieces now standing in these cells of the playing board
  // ("mixed" when they differ).
  std::string layerOf(const std::vector<engine::GameObject*>& cells, const std::vector<int>& which) const {
    std::string layer;
    for (int k : which) {
      const std::string l = layerName(cells.at(static_cast<std::size_t>(k)));
      if (layer.empty())
        layer = l;
      else if (l != layer)
        return "mixed";
    }
    return layer;
  }
  bool arrowAnimated(engine::GameObject* arrow) const {
    auto* a = arrow ? arrow->get<engine::Animator>() : nullptr;
    return a != nullptr && a->enabled();
  }

 private:
  double closedAt_ = 0;
};

inline const std::vector<int> kInner = {4, 5, 8, 9, 10, 13, 14};
inline const std::vector<int> kOuter = {0, 1, 2, 3, 6, 7, 11, 12, 15, 16, 17, 18};
inline const std::vector<int> kAll = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

}  // namespace tutorialtest
