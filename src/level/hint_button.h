// The hint: on a tap, lights the ring to turn next and the direction to turn it, for a moment.
// It costs nothing and changes nothing on the board: no move, no direction, no lock.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/move.h"
#include "level/game_manager_board.h"
#include "platform/engine/answers.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/sound_source.h"

namespace board {
class HintPlanner;
class PatternDatabase;
struct SolverProblem;
}  // namespace board

namespace level {

class LevelPar;

// On an object that is always shown: keeps its button shown only while a hint may be given.
class HintButton : public engine::Component {
 public:
  level::GameManagerBoard* gameManager = nullptr;
  engine::GameObject* button = nullptr;      // the tappable button
  engine::GameObject* ringGlow = nullptr;    // placed over the inner cell of the ring to turn
  engine::GameObject* arrowGlowL = nullptr;  // behind the anticlockwise arrow
  engine::GameObject* arrowGlowR = nullptr;  // behind the clockwise arrow
  engine::SoundSource* audio = nullptr;      // optional click
  LevelPar* par = nullptr;                   // optional: its proven solutions are followed
  static constexpr double kShowSeconds = 1.5;

  // Not during the tutorial, nor while the board is locked or a ring is turning.
  bool allowed() const;
  // The button shows with the playing board, except while the tutorial runs.
  bool shownNow() const;
  // The next move of a short solution from the board as it stands; nullopt when refused or solved.
  std::optional<board::Move> hint();
  // The button was tapped: lights the hinted ring and arrow.
  void give();
  // "hint CENTRE clockwise|anticlockwise", or "hint none".
  std::string line();

  // Keeps the button's visibility, and on each new pattern hands its tables and then a plan from
  // its set-up layout to the worker pool's long lane, so that a tap only follows a plan or makes a
  // bounded search.
  void onFrame(float dt) override;
  ~HintButton() override;

 private:
  using Planner = std::shared_ptr<board::HintPlanner>;
  engine::Sequence light(board::Move move);
  // The pattern in play as the solver sees it (nullopt before a pattern is set up).
  std::optional<board::SolverProblem> problem() const;
  using Tables = std::shared_ptr<const board::PatternDatabase>;
  void prepare(const board::SolverProblem& problem);
  engine::Sequence awaitPlanner(engine::Future<Tables> tables, engine::Future<std::vector<board::Move>> plan,
                                board::SolverProblem problem);
  void stopBuilder();
  // The par's solution of the pattern as set up, once its worker has found it, handed to the
  // planner (again to a planner made since).
  void takePar();
  // A plan from where a hint that was not sure to be the fewest moves leads, searched on the worker
  // as the set-up plan was; one at a time, the latest asked for next.
  void replanFrom(const board::KindLayout& layout);
  engine::Sequence awaitReplan(engine::Future<std::vector<board::Move>> plan, board::KindLayout from,
                               board::KindLayout goal);

  Planner planner_;
  board::KindLayout goal_{};
  engine::SequenceHandle lit_;
  std::pair<int, int> preparedFor_{-1, -1};  // (currentLevel, totMoves) of the last set-up seen
  std::shared_ptr<std::atomic<bool>> stop_;  // the job's, set to cut it short; never waited for
  engine::SequenceHandle building_;
  Tables tables_;                            // the worker's, once handed over
  board::KindLayout tablesGoal_{};           // the goal they were built for
  board::KindLayout wantedGoal_{};           // the goal of the layout to search from
  bool planned_ = false;                     // the set-up plan has come
  bool replanning_ = false;                  // a plan from elsewhere is being searched
  std::optional<board::KindLayout> wanted_;  // the layout to search from next
  engine::SequenceHandle replanned_;
  std::optional<std::pair<board::KindLayout, board::KindLayout>> setUp_;  // the pattern set up: start, goal
  const board::HintPlanner* parTakenBy_ = nullptr;                        // the planner that has the par's solution
};

// On the button: a tap asks its HintButton for a hint.
class HintTap : public engine::Component {
 public:
  HintButton* hintButton = nullptr;
  void onTap() override {
    if (hintButton) hintButton->give();
  }
};

}  // namespace level
