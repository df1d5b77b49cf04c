// The hint button and the par on the end panel, headless: what a hint lights and for how long,
// what it leaves alone, when it is refused, and the par handed back from its worker thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/hint_planner.h"
#include "board/pattern_database.h"
#include "board/pattern_generator.h"
#include "board/rings.h"
#include "board/solver.h"
#include "flows/level_flow.h"
#include "flows/tutorial_fixture.h"
#include "level/engine_random_source.h"
#include "level/hint_button.h"
#include "level/level_par.h"
#include "platform/engine/random.h"
#include "platform/engine/workers.h"

namespace {

using leveltest::LevelFlow;

level::HintButton& hintOf(LevelFlow& f) {
  engine::GameObject* holder = f.find("hint");
  EXPECT_NE(holder, nullptr);
  return *holder->get<level::HintButton>();
}

// The worker answers in real time: wait for every promise to be kept, then drain the answers.
void awaitWorkers(LevelFlow& f) {
  const auto& answers = f.engine().answers();
  for (int i = 0; i < 600 && answers->outstanding() > 0; ++i)
    if (answers->waitFor(0.05)) f.frame();  // what is queued is drained by a frame
  f.frames(2);
}

TEST(Hint, LightsTheRingAndArrowForAMomentAndChangesNothing) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({4, 4, 4, 4, 4});  // ring 9 anticlockwise solves each
  gm.isRotatingToRight = true;            // the hint must not turn the arrows round
  const int moves = gm.cantMoves;

  ASSERT_TRUE(f.tap("hintButton"));
  EXPECT_EQ(hintOf(f).line(), "hint 9 anticlockwise");
  ASSERT_TRUE(f.shown("hintRing"));
  EXPECT_NEAR(f.find("hintRing")->position.x, gm.npcA[9].x, 1e-4);
  EXPECT_NEAR(f.find("hintRing")->position.y, gm.npcA[9].y, 1e-4);
  EXPECT_TRUE(f.shown("hintArrowL"));
  EXPECT_FALSE(f.shown("hintArrowR"));
  EXPECT_TRUE(gm.isRotatingToRight);
  EXPECT_EQ(gm.cantMoves, moves);
  EXPECT_EQ(gm.movesMade, 0);
  EXPECT_FALSE(gm.gameHasFinished);
  EXPECT_FALSE(gm.isTranslating);

  f.run(level::HintButton::kShowSeconds - 0.1);
  EXPECT_TRUE(f.shown("hintRing"));
  f.run(0.2);
  EXPECT_FALSE(f.shown("hintRing"));
  EXPECT_FALSE(f.shown("hintArrowL"));
}

// A tap before the worker has handed the pattern's tables over is answered at once (by a search
// without them); once they come, a tap from the set-up layout gets the worker's plan.
TEST(Hint, ATapBeforeTheTablesComeIsAnsweredAndTheWorkersPlanFollows) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {0}));
  auto& gm = f.startLevel();
  engine::Random random(5);
  level::EngineRandomSource source(random);
  const auto patterns = board::generatePatterns({5, 2, 5}, gm.gems, gm.relleno, source);
  gm.levelPar = nullptr;  // no par for these: its proven solution would be followed instead
  level::GameManagerTestSeam::usePatterns(gm, patterns);
  const std::string early = hintOf(f).line();
  EXPECT_NE(early, "hint none");
  EXPECT_EQ(early.rfind("hint ", 0), 0u) << early;

  std::vector<std::string> tags;
  for (const board::Chobi& c : patterns[0].currentPattern) tags.push_back(c.tag);
  const auto problem = board::solverProblem(tags, patterns[0].patternToReach, patterns[0].patternToReachIndex);
  ASSERT_TRUE(problem);
  const board::PatternDatabase tables(problem->goal, board::HintPlanner::kTableEntries);
  const auto plan = board::planAhead(problem->start, tables);
  ASSERT_FALSE(plan.empty());
  awaitWorkers(f);
  EXPECT_EQ(hintOf(f).line(),
            "hint " + std::to_string(plan[0].centre) + (plan[0].clockwise ? " clockwise" : " anticlockwise"));
}

// A hint that is not sure to be the fewest moves (a hard pattern, far from solved) has the worker
// search a plan from where it leads; once that comes, a player who took the hint is led along it.
TEST(Hint, AHintNotSureToBeTheFewestHasTheWorkerPlanFromWhereItLeads) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {0}));
  auto& gm = f.startLevel();
  engine::Random random(8);
  level::EngineRandomSource source(random);
  const auto patterns = board::generatePatterns({20, 4, 20}, gm.gems, gm.relleno, source);
  gm.levelPar = nullptr;  // no par for these: only the hint's work is awaited below
  level::GameManagerTestSeam::usePatterns(gm, patterns);
  f.frames(2);      // the hint's worker starts on these patterns
  awaitWorkers(f);  // their tables and the set-up plan

  auto problemNow = [&] {
    std::vector<std::string> tags;
    for (int c = 0; c < board::kCells; ++c) tags.push_back(gm.tagAt(c));
    return board::solverProblem(tags, gm.patternToReach, gm.currentPlanetPatternPattern.patternToReachIndex);
  };
  const auto before = problemNow();
  ASSERT_TRUE(before);
  const std::string first = hintOf(f).line();
  ASSERT_NE(first, "hint none");

  std::istringstream words(first);
  std::string word, way;
  int centre = -1;
  words >> word >> centre >> way;
  gm.isRotatingToRight = way == "clockwise";
  f.turn(centre);
  awaitWorkers(f);
  const auto after = problemNow();
  ASSERT_TRUE(after);
  const board::PatternDatabase tables(after->goal, board::HintPlanner::kTableEntries);
  const auto plan = board::planAhead(after->start, tables);
  ASSERT_FALSE(plan.empty());
  EXPECT_EQ(hintOf(f).line(),
            "hint " + std::to_string(plan[0].centre) + (plan[0].clockwise ? " clockwise" : " anticlockwise"));
}

// Once the par's worker has proven a pattern's fewest moves, a player who follows every hint from
// the set-up layout makes exactly that many: here 13, where the hint worker's own plan from there
// is 17 moves long and the hints without the par's solution take 17 (planet 10, level 4, seed 17;
// the other four patterns are one turn each).
TEST(Hint, FollowsTheParsProvenSolutionFromTheSetUpLayout) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {0}));
  auto& gm = f.startLevel();
  engine::Random random(17);
  level::EngineRandomSource source(random);
  std::vector<board::Level> patterns{board::generatePatterns({10, 4, 10}, gm.gems, gm.relleno, source)[0]};
  for (int k = 0; k < 4; ++k) patterns.push_back(f.pattern(1, 5));
  level::GameManagerTestSeam::usePatterns(gm, patterns);
  f.frames(2);
  awaitWorkers(f);  // the par's answer, and the hint worker's tables and plan
  ASSERT_TRUE(gm.levelPar->answer().has_value());
  ASSERT_TRUE(gm.levelPar->answer()->proven);
  const int fewest = gm.levelPar->answer()->found[0];
  std::vector<std::string> tags;
  for (const board::Chobi& c : patterns[0].currentPattern) tags.push_back(c.tag);
  const auto problem = board::solverProblem(tags, patterns[0].patternToReach, patterns[0].patternToReachIndex);
  ASSERT_TRUE(problem);
  const board::PatternDatabase tables(problem->goal, board::HintPlanner::kTableEntries);
  ASSERT_GT(static_cast<int>(board::planAhead(problem->start, tables).size()), fewest)
      << "the hint worker's own plan would do as well: no test of the par's";

  int made = 0;
  while (gm.patternsSolved == 0) {
    ASSERT_LT(made, 40);
    std::istringstream words(hintOf(f).line());
    std::string word, way;
    int centre = -1;
    words >> word >> centre >> way;
    ASSERT_EQ(word, "hint");
    gm.isRotatingToRight = way == "clockwise";
    f.turn(centre);
    ++made;
  }
  EXPECT_EQ(made, fewest);
}

TEST(Hint, StaysThroughTurnsAndSolvesButLightsNothingWhileTheBoardIsLocked) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({4, 4, 4, 4, 4});
  ASSERT_TRUE(f.shown("hintButton"));
  gm.rotate(*board::ringOf(leveltest::kIdleRing));
  f.frame();
  ASSERT_TRUE(gm.isTranslating);
  EXPECT_TRUE(f.shown("hintButton")) << "no blink at every move";
  EXPECT_EQ(hintOf(f).line(), "hint none") << "a tap during a turn lights nothing";
  ASSERT_TRUE(f.runUntil([&] { return !gm.isTranslating; }, 3));
  f.solve();  // the board locks until the next pattern is set up
  ASSERT_TRUE(gm.gameHasFinished);
  f.frame();
  EXPECT_TRUE(f.shown("hintButton"));
  EXPECT_EQ(hintOf(f).line(), "hint none");
  ASSERT_TRUE(f.tap("hintButton"));
  EXPECT_FALSE(f.shown("hintRing"));
  f.untilPlayable();
  f.frame();
  EXPECT_NE(hintOf(f).line(), "hint none");
}

TEST(Hint, HiddenWhileTheTutorialRunsAndBackForTheRestOfTheLevel) {
  tutorialtest::TutorialFlow f;
  auto& gm = f.begin();
  f.run(1);
  EXPECT_FALSE(f.shown("hintButton"));
  EXPECT_EQ(hintOf(f).line(), "hint none");
  f.at(39.01 + 1.0 / 60 + 0.001);
  ASSERT_TRUE(f.turnByTap(tutorialtest::kTurnRing));
  f.run(0.2);
  ASSERT_TRUE(f.tap("tutorialArrowR"));
  ASSERT_TRUE(f.turnByTap(tutorialtest::kTurnRing));
  ASSERT_TRUE(f.runUntil([&] { return !f.shown("tutorial"); }, 30));
  f.frame();
  EXPECT_TRUE(gm.tutorialOn) << "still the tutorial's scene";
  EXPECT_TRUE(f.shown("hintButton")) << "the rest of the first level has its hint";
  EXPECT_NE(hintOf(f).line(), "hint none");
}

// Played in the par's moves, the end panel wears the medal and the level is kept in "levelsInPar"
// (the record under "user" as it would be without); one move more, neither.
TEST(Par, TheEndPanelShowsTheMovesMadeBesideTheFewestPossible) {
  for (int extra : {0, 1}) {
    LevelFlow f;
    f.prepare(flowtest::recordWith(3, {0}));
    auto& gm = f.startLevel();
    f.useOneTurnPatterns({4, 4, 4, 4, 4});  // solved anew from here
    ASSERT_NE(gm.levelPar, nullptr);
    EXPECT_EQ(f.find("bestPossibleText")->label->text, "Best possible: working it out…");
    awaitWorkers(f);
    ASSERT_TRUE(gm.levelPar->answer().has_value());
    EXPECT_EQ(gm.levelPar->answer()->moves, 5);
    EXPECT_TRUE(gm.levelPar->answer()->proven);

    for (int k = 0; k < extra; ++k) f.spendMove();
    for (int k = 0; k < 5; ++k) {
      f.solveAndGoOn();
      f.run(1.5);  // the point lands
    }
    ASSERT_TRUE(f.runUntil([&] { return f.shown("ENDGameObject"); }, 5));
    EXPECT_EQ(f.find("yourMovesText")->label->text, "Your moves: " + std::to_string(5 + extra));
    EXPECT_EQ(f.find("bestPossibleText")->label->text, "Best possible: 5");
    EXPECT_EQ(f.shown("parMark"), extra == 0) << extra;
    EXPECT_EQ(f.store().getText("levelsInPar", "none"), extra == 0 ? "0.0" : "none") << extra;
    EXPECT_EQ(f.store().getText("user", "").find("par"), std::string::npos);
  }
}

// The par shown counts the player's own solutions: each pattern's the shorter of the worker's and
// the player's, proven where either meets the pattern's bound. So "≤ Y" is never more than the
// player's moves.
TEST(Par, ThePlayersOwnSolutionsCount) {
  struct Case {
    std::vector<int> found, lower, played;
    int moves;
    bool proven;
  };
  const Case cases[] = {
      {{12, 14}, {12, 14}, {13, 15}, 26, true},   // both proven by the worker
      {{30, 14}, {13, 14}, {20, 16}, 34, false},  // the player's 20 beats the worker's 30
      {{30, 14}, {13, 14}, {13, 16}, 27, true},   // the player's 13 meets the bound
      {{30, 14}, {13, 14}, {-1, -1}, 44, false},  // nothing solved yet
      {{30, 38}, {13, 12}, {15, 15}, 30, false},  // never above the player's count
  };
  for (const Case& c : cases) {
    level::LevelParAnswer worker;
    worker.found = c.found;
    worker.lower = c.lower;
    worker.proven = false;
    const auto shown = level::LevelPar::withPlayed(worker, c.played);
    EXPECT_EQ(shown.moves, c.moves);
    EXPECT_EQ(shown.proven, c.proven) << c.moves;
  }
}

TEST(Par, AnUnprovenParIsWrittenAsAtMost) {
  level::LevelParAnswer answer;
  answer.moves = 42;
  answer.proven = false;
  EXPECT_EQ(level::LevelPar::bestPossibleLine(answer), "Best possible: ≤ 42");
  answer.proven = true;
  EXPECT_EQ(level::LevelPar::bestPossibleLine(answer), "Best possible: 42");
}

// The par's job, held on its thread until the player leaves the level (the scene change does not
// wait for it), is told to stop, and once let go looks at next to no layouts instead of solving a
// hard level for seconds on a thread the pool needs.
TEST(Par, LeavingTheSceneStopsTheJobWithoutWaitingForIt) {
  // Each job the seam sees: held until told to stop (10 s at most), then how far it searched.
  struct Jobs {
    std::mutex mutex;
    int began = 0, holding = 0, ended = 0, stoppedInTime = 0;
    std::uint64_t mostLayouts = 0;
  } jobs;
  level::LevelParTestSeam::beforeSolving = [&](const std::atomic<bool>& stop) {
    {
      std::lock_guard lock(jobs.mutex);
      ++jobs.began;
      ++jobs.holding;
    }
    // Bounded: without a stop this lets go after 10 s, and the test fails on what it searched.
    for (int i = 0; i < 2000 && !stop.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::lock_guard lock(jobs.mutex);
    --jobs.holding;
    if (stop.load()) ++jobs.stoppedInTime;
  };
  level::LevelParTestSeam::afterSolving = [&](std::uint64_t layouts) {
    std::lock_guard lock(jobs.mutex);
    jobs.mostLayouts = std::max(jobs.mostLayouts, layouts);
    ++jobs.ended;
  };
  struct Unhook {
    ~Unhook() {
      engine::workers().waitIdle();  // no job may call a hook of a test that has ended
      level::LevelParTestSeam::beforeSolving = nullptr;
      level::LevelParTestSeam::afterSolving = nullptr;
    }
  } unhook;
  const auto count = [&](int Jobs::*field) {
    std::lock_guard lock(jobs.mutex);
    return jobs.*field;
  };
  {
    LevelFlow f;
    f.prepare(flowtest::recordWith(3, {0}));
    auto& gm = f.startLevel();
    engine::Random random(3);
    level::EngineRandomSource source(random);
    level::GameManagerTestSeam::usePatterns(gm, board::generatePatterns({30, 9, 30}, gm.gems, gm.relleno, source));
    for (int i = 0; i < 2000 && count(&Jobs::holding) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GT(count(&Jobs::holding), 0) << "the hard level's job began";
    f.load("Menu");
    f.frames(2);
    EXPECT_EQ(f.find("bestPossibleText"), nullptr);
  }
  for (int i = 0; i < 6000 && count(&Jobs::ended) < count(&Jobs::began); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::lock_guard lock(jobs.mutex);
  EXPECT_EQ(jobs.ended, jobs.began);
  EXPECT_EQ(jobs.stoppedInTime, jobs.began) << "every job was told to stop";
  EXPECT_LT(jobs.mostLayouts, 1000u) << "layouts searched after the stop";
}

// Leaving the scene while the worker is deep in a hard level stops and joins it at once.
TEST(Par, LeavingTheSceneStopsTheWorker) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(3, {0}));
  auto& gm = f.startLevel();
  engine::Random random(3);
  level::EngineRandomSource source(random);
  level::GameManagerTestSeam::usePatterns(gm, board::generatePatterns({30, 9, 30}, gm.gems, gm.relleno, source));
  f.frames(2);
  EXPECT_FALSE(gm.levelPar->answer().has_value());
  f.load("Menu");
  f.frames(2);
  EXPECT_EQ(f.find("bestPossibleText"), nullptr);
}

}  // namespace
