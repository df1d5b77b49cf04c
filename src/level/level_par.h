// The level's par: the fewest moves of its five patterns, worked out off the main loop while the
// level is played, shown on the end panel beside the moves the player made.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/level.h"
#include "board/move.h"
#include "platform/engine/answers.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sequence.h"

namespace level {

class GameManager;

// What the solver found for the five patterns together.
struct LevelParAnswer {
  int moves = 0;           // sum of the patterns' fewest moves (or best found)
  bool proven = true;      // every pattern's optimum proven within the bound
  bool solved = true;      // every pattern got a solution (false only when stopped)
  std::vector<int> found;  // each pattern's shortest solution found
  std::vector<int> lower;  // each pattern's bound: no solution is shorter
};

// For tests of the worker's stop: run on the worker, before the patterns are solved and after,
// with how many layouts the searches looked at.
struct LevelParTestSeam {
  static inline std::function<void(const std::atomic<bool>& stop)> beforeSolving;
  static inline std::function<void(std::uint64_t layouts)> afterSolving;
};

class LevelPar : public engine::Component {
 public:
  GameManager* gameManager = nullptr;
  engine::GameObject* yourMovesText = nullptr;     // "Your moves: X"
  engine::GameObject* bestPossibleText = nullptr;  // "Best possible: Y", or "≤ Y"
  engine::GameObject* parMark = nullptr;           // the medal, shown when the level was played in par

  ~LevelPar() override;

  // Hands the level's patterns to the worker pool's long lane (a later call replaces the earlier
  // work, which is told to stop).
  void startSolving(const std::vector<board::Level>& patterns);
  // Writes both labels from the moves made so far and the answer, if it has come.
  void refresh();
  // The level is won and stored: from now on (or once the answer comes) a level played in par is
  // marked, on the panel and in the store.
  void levelWon();

  // The worker's answer, as it came.
  const std::optional<LevelParAnswer>& answer() const { return answer_; }
  // Each pattern's solution, handed over one by one as the worker finds them (before the whole
  // answer): the hints follow a proven one from the set-up layout. Main loop only.
  struct Solved {
    board::KindLayout start{}, goal{};  // the pattern as the solver sees it
    std::vector<board::Move> moves;
    bool proven = false;
  };
  const std::vector<Solved>& solved() const { return *solved_; }
  // The par as shown: the worker's answer with the player's own solutions counted in, each
  // pattern's the shorter of the two; a pattern is proven where either meets its bound.
  // `played` holds the moves the player solved each pattern in, -1 for one not solved.
  static LevelParAnswer withPlayed(const LevelParAnswer& worker, const std::vector<int>& played);
  std::optional<LevelParAnswer> shown() const;
  // Every pattern solved, in as few moves as the proven par.
  bool parMet() const;
  static std::string bestPossibleLine(const std::optional<LevelParAnswer>& answer);

 private:
  engine::Sequence awaitAnswer(engine::Future<LevelParAnswer> future);
  void stopWorker();

  std::optional<LevelParAnswer> answer_;
  bool won_ = false;
  bool marked_ = false;
  // The running job's, set when the level goes or its work is replaced: the solver looks at it
  // often and the job ends soon after. Nothing here waits for it.
  std::shared_ptr<std::atomic<bool>> stop_;
  // Filled on the main loop from what the worker posts (a replaced job's posts go to its own).
  std::shared_ptr<std::vector<Solved>> solved_ = std::make_shared<std::vector<Solved>>();
  engine::SequenceHandle waiting_;
};

}  // namespace level
