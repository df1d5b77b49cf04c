// The solver: generated patterns of planets 0 to 30 solved and replayed through the rules' own turn
// and pattern test, optima against a plain breadth-first search, the bounded search, and hints.
#include "board/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/hint_planner.h"
#include "board/pattern_database.h"
#include "board/pattern_generator.h"
#include "board/pattern_match.h"
#include "board/ring_rotation.h"
#include "board/rings.h"
#include "board/solver_search.h"
#include "seeded_source.h"

namespace {

using board::Chobi;
using board::Level;

std::vector<Chobi> gems() {
  std::vector<Chobi> out;
  for (int i = 0; i < 8; ++i) out.emplace_back("gem" + std::to_string(i), i);
  return out;
}
std::vector<Chobi> fillers() { return {Chobi("relleno", {200}), Chobi("relleno", {201})}; }

std::vector<std::string> tagsOf(const std::vector<Chobi>& layout) {
  std::vector<std::string> tags;
  for (const Chobi& c : layout) tags.push_back(c.tag);
  return tags;
}

// One pattern of each of the given levels of a planet (all ten by default), each drawn with a seed
// of its own.
std::vector<Level> sample(int planet, std::uint64_t seed, std::vector<int> levels = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
  std::vector<Level> out;
  for (int level : levels) {
    boardtest::SeededSource source(seed * 1000 + planet * 10 + level);
    out.push_back(board::generatePatterns({planet, level, planet}, gems(), fillers(), source)[level % 5]);
  }
  return out;
}

// The moves played on the pattern's own tags with the rules' turn; then the rules' pattern test.
bool replaySolves(const Level& p, const std::vector<board::Move>& moves) {
  std::vector<std::string> tags = tagsOf(p.currentPattern);
  for (const board::Move& m : moves) {
    const board::Ring* ring = board::ringOf(m.centre);
    if (!ring) return false;
    tags = board::afterTurn(tags, *ring, m.clockwise);
  }
  return board::patternSolved([&](int c) -> const std::string& { return tags[c]; }, p.patternToReach,
                              p.patternToReachIndex);
}

// Fewest moves by plain breadth-first search with the rules' turn and test, over layouts written
// one letter a tag.
int bfsOptimum(const Level& p) {
  std::map<std::string, char> letter;
  std::string start;
  for (const Chobi& c : p.currentPattern) start += letter.try_emplace(c.tag, 'a' + letter.size()).first->second;
  std::vector<Chobi> want;
  for (const Chobi& c : p.patternToReach) {
    const auto it = letter.find(c.tag);
    want.emplace_back(it == letter.end() ? std::string("?") : std::string(1, it->second), 0);
  }
  auto solved = [&](const std::string& t) {
    return board::patternSolved([&](int c) { return std::string(1, t[c]); }, want, p.patternToReachIndex);
  };
  std::unordered_map<std::string, int> depth{{start, 0}};
  std::queue<std::string> todo;
  todo.push(start);
  while (!todo.empty()) {
    const std::string t = todo.front();
    todo.pop();
    if (solved(t)) return depth[t];
    for (const auto& r : board::kRings)
      for (bool cw : {false, true}) {
        std::string next = board::afterTurn(t, r.ring, cw);
        if (depth.emplace(next, depth[t] + 1).second) todo.push(std::move(next));
      }
  }
  return -1;
}

board::SolverProblem problemOf(const Level& p) {
  auto problem = board::solverProblem(tagsOf(p.currentPattern), p.patternToReach, p.patternToReachIndex);
  EXPECT_TRUE(problem.has_value());
  return problem.value_or(board::SolverProblem{});
}

TEST(SolverMoves, EachMoveIsTheRulesTurnOfItsRing) {
  for (int m = 0; m < board::kMoveCount; ++m) {
    const board::Move move = board::moveAt(m);
    EXPECT_EQ(board::moveIndex(move), m);
    board::KindLayout layout{};
    for (int c = 0; c < board::kCells; ++c) layout[c] = static_cast<std::uint8_t>(c);
    const auto expected = board::afterTurn(layout, *board::ringOf(move.centre), move.clockwise);
    board::applyMove(layout, m);
    EXPECT_EQ(layout, expected) << "move " << m;
    board::applyMove(layout, board::inverseMove(m));
    for (int c = 0; c < board::kCells; ++c) EXPECT_EQ(layout[c], c) << "move " << m << " undone";
  }
}

TEST(SolverProblem, KindsByTargetAndEveryOtherPieceAlike) {
  Level p;
  p.patternToReachIndex = {0, 7, 18};
  for (int c = 0; c < board::kCells; ++c) {
    p.patternToReach.emplace_back("relleno", 200);
    p.currentPattern.emplace_back(c % 2 ? "relleno" : "stray", 201);
  }
  p.patternToReach[0] = p.patternToReach[7] = Chobi("gem0", {100});
  p.patternToReach[18] = Chobi("gem1", {101});
  p.currentPattern[3] = p.currentPattern[5] = Chobi("gem0", {100});
  p.currentPattern[9] = Chobi("gem1", {101});
  const auto problem = board::solverProblem(tagsOf(p.currentPattern), p.patternToReach, p.patternToReachIndex);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->goal[0], problem->goal[7]);
  EXPECT_NE(problem->goal[0], problem->goal[18]);
  EXPECT_EQ(problem->goal[1], 0);
  EXPECT_EQ(problem->start[3], problem->goal[0]);
  EXPECT_EQ(problem->start[9], problem->goal[18]);
  EXPECT_EQ(problem->start[0], 0) << "a kind no target asks for is any piece";

  // A missing piece, or one too many of a wanted kind: not a pattern the generator makes.
  auto tags = tagsOf(p.currentPattern);
  tags[9] = "relleno";
  EXPECT_FALSE(board::solverProblem(tags, p.patternToReach, p.patternToReachIndex));
  tags[9] = "gem0";
  EXPECT_FALSE(board::solverProblem(tags, p.patternToReach, p.patternToReachIndex));
  EXPECT_FALSE(board::solverProblem(tagsOf(p.currentPattern), p.patternToReach, {0, 0}));
}

// Planets 0 and 1 are small enough for a plain search: the optimum must be its answer exactly.
TEST(SolverOptimum, MatchesAPlainSearchOnTheFirstPlanets) {
  for (int planet = 0; planet <= 1; ++planet)
    for (const Level& p : sample(planet, 1)) {
      const auto problem = problemOf(p);
      const board::SolveResult r = board::solveOptimal(problem);
      ASSERT_TRUE(r.proven);
      EXPECT_EQ(static_cast<int>(r.moves.size()), bfsOptimum(p)) << "planet " << planet;
      EXPECT_LE(board::PatternDatabase(problem.goal, 20000).lowerBound(problem.start), r.lowerBound);
      EXPECT_TRUE(replaySolves(p, r.moves));
    }
}

// With a table a kind (far below the distance) and a beam of one layout a depth, the first
// solution is most often long and the bound low, so the deepening itself has to find the optimum.
TEST(SolverOptimum, TheDeepeningFindsTheOptimumWhenTheFirstSolutionIsLong) {
  board::SolveLimits limits;
  limits.beamWidth = 1;
  limits.maxTableEntries = 1;
  int longer = 0;
  for (int planet = 0; planet <= 1; ++planet)
    for (const Level& p : sample(planet, 5)) {
      const auto problem = problemOf(p);
      const int optimum = bfsOptimum(p);
      const board::PatternDatabase tables(problem.goal, limits.maxTableEntries);
      longer += static_cast<int>(board::solveBeam(problem.start, tables, 1, 100000).size()) > optimum;
      const board::SolveResult r = board::solveOptimal(problem, limits);
      ASSERT_TRUE(r.proven) << "planet " << planet;
      EXPECT_EQ(static_cast<int>(r.moves.size()), optimum) << "planet " << planet;
      EXPECT_TRUE(replaySolves(p, r.moves));
    }
  EXPECT_GT(longer, 0) << "the one-layout beam was the optimum everywhere: nothing left to find";
}

// Every layout's distance to the goal, by a plain breadth-first search over whole layouts with
// the rules' moves (each move's inverse is a move, so searching out from the goal gives the same
// distances as searching towards it).
std::map<board::KindLayout, int> distancesFrom(const board::KindLayout& goal) {
  std::map<board::KindLayout, int> depth{{goal, 0}};
  std::queue<board::KindLayout> todo;
  todo.push(goal);
  while (!todo.empty()) {
    const board::KindLayout at = todo.front();
    todo.pop();
    for (int m = 0; m < board::kMoveCount; ++m) {
      board::KindLayout next = at;
      board::applyMove(next, m);
      if (depth.emplace(next, depth[at] + 1).second) todo.push(next);
    }
  }
  return depth;
}

// With room for one table, the table is the whole puzzle: its bound must be every layout's exact
// distance, the farthest included. Goals of one to three kinds, on inner, edge and corner cells.
TEST(SolverTables, OneTableGivesEveryLayoutsExactDistance) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::uint8_t>> pieces;  // cell, kind
  };
  const std::vector<Case> cases{
      {"one piece", {{9, 1}}},
      {"three of a kind", {{0, 1}, {9, 1}, {18, 1}}},
      {"two kinds of two", {{3, 1}, {4, 1}, {14, 2}, {15, 2}}},
      {"three kinds", {{0, 2}, {2, 1}, {7, 3}, {11, 1}, {16, 2}}},
  };
  for (const Case& c : cases) {
    board::KindLayout goal{};
    for (const auto& [cell, kind] : c.pieces) goal[cell] = kind;
    const board::PatternDatabase db(goal, 10'000'000);
    ASSERT_EQ(db.groupCount(), 1) << c.name;
    const auto exact = distancesFrom(goal);
    int farthest = 0;
    for (const auto& [layout, d] : exact) {
      ASSERT_EQ(db.lowerBound(layout), d) << c.name;
      farthest = std::max(farthest, d);
    }
    EXPECT_GT(farthest, 1) << c.name;
  }
}

// Split into several tables, the bound never overestimates and is 0 only at the goal.
TEST(SolverTables, SplitTablesNeverOverestimate) {
  board::KindLayout goal{};
  for (const auto& [cell, kind] : std::vector<std::pair<int, std::uint8_t>>{{1, 1}, {5, 1}, {8, 2}, {12, 2}, {17, 3}})
    goal[cell] = kind;
  const board::PatternDatabase db(goal, 200);
  ASSERT_GT(db.groupCount(), 1);
  for (const auto& [layout, d] : distancesFrom(goal)) {
    ASSERT_LE(db.lowerBound(layout), d);
    ASSERT_EQ(db.lowerBound(layout) == 0, d == 0);
  }
}

// A search carries each kind's rank instead of the layout: move by move along a long random walk,
// the ranks it carries are the layout's, and so is the bound. Goals of one kind of nine (the
// largest rank tables), of the generator's eight kinds over the whole board, and of one piece.
TEST(SolverTables, ASearchsRanksFollowTheLayoutMoveByMove) {
  const std::vector<std::pair<const char*, board::KindLayout>> goals{
      {"nine of a kind", {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
      {"eight kinds everywhere", {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 1}},
      {"one piece", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
  };
  boardtest::SeededSource random(41);
  for (const auto& [name, goal] : goals) {
    const board::PatternDatabase db(goal, 100000);
    board::KindLayout layout = goal;
    board::PatternDatabase::State state = db.stateOf(layout);
    for (int step = 0; step < 300; ++step) {
      const int m = random.rangeInt(0, board::kMoveCount);
      board::applyMove(layout, m);
      state = db.after(state, m);
      ASSERT_EQ(state, db.stateOf(layout)) << name << " step " << step;
      ASSERT_EQ(db.lowerBound(state), db.lowerBound(layout)) << name << " step " << step;
    }
  }
}

// The tables as a search sees them without afterWithin: every move's layout worked out whole.
struct WholeLayouts {
  const board::PatternDatabase& tables;
  using State = board::PatternDatabase::State;
  State stateOf(const board::KindLayout& layout) const { return tables.stateOf(layout); }
  State after(const State& state, int move) const { return tables.after(state, move); }
  int lowerBound(const State& state) const { return tables.lowerBound(state); }
  std::pair<int, int> bounds(const State& state) const { return tables.bounds(state); }
};

// A search that stops working a move's layout out at the first table over its threshold is the
// same search as one that works every layout out whole: the same answer, path, layouts counted,
// proven depth and thresholds (a threshold taken from one table's distance would show as more
// layouts), exact or weighted, capped or not, cut short by its budget or not.
TEST(SolverSearch, StoppingAtTheFirstTableOverIsTheSameSearch) {
  struct Weight {
    int num, den;
  };
  const std::vector<Weight> weights{{1, 1}, {3, 2}, {3, 1}};
  int compared = 0;
  for (int planet : {4, 8, 12, 20})
    for (const Level& p : sample(planet, 6, {1, 4, 8})) {
      const auto problem = problemOf(p);
      const board::PatternDatabase tables(problem.goal, 20000);
      const WholeLayouts whole{tables};
      const int beam = static_cast<int>(board::solveBeam(problem.start, tables, 50, 100000).size());
      for (const Weight& w : weights)
        for (int cap : {std::numeric_limits<int>::max(), beam})
          for (std::uint64_t budget : {20000u, 400000u}) {
            board::search::Deepening<board::PatternDatabase> cut(tables, w.num, w.den, budget, cap);
            board::search::Deepening<WholeLayouts> full(whole, w.num, w.den, budget, cap);
            const int stopAt = w.num == w.den ? cap : std::numeric_limits<int>::max();
            const std::string where = "planet " + std::to_string(planet) + " weight " + std::to_string(w.num) + "/" +
                                      std::to_string(w.den) + " cap " + std::to_string(cap) + " budget " +
                                      std::to_string(budget);
            ASSERT_EQ(cut.run(problem.start, stopAt), full.run(problem.start, stopAt)) << where;
            EXPECT_EQ(cut.path(), full.path()) << where;
            EXPECT_EQ(cut.nodes(), full.nodes()) << where;
            EXPECT_EQ(cut.provenBound(), full.provenBound()) << where;
            EXPECT_EQ(cut.outOfNodes(), full.outOfNodes()) << where;
            ++compared;
          }
    }
  EXPECT_EQ(compared, 4 * 3 * 3 * 2 * 2);
}

// Every planet, two levels each (every level over the planets): a solution the rules accept, within the budget, never
// shorter than its bound. Limits are small here (the property, not the speed, is under test).
TEST(SolverOptimum, EveryPlanetAndLevelSolvedWithinTheBudget) {
  board::SolveLimits limits;
  limits.maxNodes = 40000;
  limits.maxTableEntries = 60000;
  int proven = 0, total = 0;
  for (int planet = 0; planet <= 30; ++planet)
    for (const Level& p : sample(planet, 2, {planet % 10, (planet + 5) % 10})) {
      limits.wanted = p.maxMoves;
      const board::SolveResult r = board::solveOptimal(problemOf(p), limits);
      const std::string where = "planet " + std::to_string(planet) + " budget " + std::to_string(p.maxMoves);
      ASSERT_FALSE(r.moves.empty()) << where;
      EXPECT_TRUE(replaySolves(p, r.moves)) << where;
      EXPECT_LE(static_cast<int>(r.moves.size()), p.maxMoves) << where;
      EXPECT_LE(r.lowerBound, static_cast<int>(r.moves.size())) << where;
      EXPECT_EQ(r.proven, r.lowerBound == static_cast<int>(r.moves.size())) << where;
      proven += r.proven;
      ++total;
    }
  EXPECT_GT(proven, total / 10) << "the first planets are proven even with small limits";
}

TEST(SolverOptimum, ABudgetTooSmallGivesABoundBelowTheSolution) {
  const Level p = sample(6, 3)[4];
  const auto problem = problemOf(p);
  const board::SolveResult full = board::solveOptimal(problem);
  ASSERT_TRUE(full.proven);
  board::SolveLimits tight;
  tight.maxNodes = 1;
  const board::SolveResult cut = board::solveOptimal(problem, tight);
  EXPECT_FALSE(cut.proven);
  EXPECT_TRUE(replaySolves(p, cut.moves));
  EXPECT_LE(cut.lowerBound, static_cast<int>(full.moves.size()));
  EXPECT_GE(cut.moves.size(), full.moves.size());
}

TEST(SolverOptimum, ASolvedLayoutNeedsNoMove) {
  const Level p = sample(3, 4)[0];
  auto problem = problemOf(p);
  problem.start = problem.goal;
  const board::SolveResult r = board::solveOptimal(problem);
  EXPECT_TRUE(r.proven);
  EXPECT_TRUE(r.moves.empty());
  EXPECT_EQ(r.lowerBound, 0);
}

// Following every hint solves the pattern within its budget; straying from the plan gets a new
// one from where the player is.
TEST(Hints, FollowingHintsSolvesEveryPlanetWithinTheBudget) {
  for (int planet : {0, 1, 2, 5, 10, 20, 30})
    for (const Level& p : sample(planet, 5, {0, 3, 6, 9})) {
      const auto problem = problemOf(p);
      board::HintPlanner hints(problem.goal);
      board::KindLayout now = problem.start;
      std::vector<board::Move> played;
      while (auto move = hints.next(now)) {
        played.push_back(*move);
        board::applyMove(now, board::moveIndex(*move));
        ASSERT_LE(static_cast<int>(played.size()), p.maxMoves) << "planet " << planet;
      }
      EXPECT_EQ(now, problem.goal);
      EXPECT_TRUE(replaySolves(p, played)) << "planet " << planet;
    }
}

TEST(Hints, AStrayMoveGetsANewPlanAndTheGoalGetsNone) {
  const Level p = sample(2, 6)[3];
  const auto problem = problemOf(p);
  board::HintPlanner hints(problem.goal);
  board::KindLayout now = problem.start;
  const auto first = hints.next(now);
  ASSERT_TRUE(first);
  const int stray = (board::moveIndex(*first) + 2) % board::kMoveCount;  // another ring
  board::applyMove(now, stray);
  std::vector<board::Move> played{board::moveAt(stray)};
  while (auto move = hints.next(now)) {
    played.push_back(*move);
    board::applyMove(now, board::moveIndex(*move));
    ASSERT_LT(played.size(), 40u);
  }
  EXPECT_TRUE(replaySolves(p, played));
  EXPECT_FALSE(hints.next(problem.goal));
}

// The plan handed over from the worker is followed move for move; a stray move and its undo bring
// the player back onto it; a planner still without tables answers at once at every planet.
TEST(Hints, AnAdoptedPlanIsFollowedAndFoundAgainAfterAStrayAndItsUndo) {
  const Level p = sample(6, 3)[4];
  const auto problem = problemOf(p);
  const board::SolveResult best = board::solveOptimal(problem);
  ASSERT_TRUE(best.proven);
  ASSERT_GE(best.moves.size(), 2u);
  board::HintPlanner hints(problem.goal, nullptr);
  hints.adopt(problem.start, best.moves);
  board::KindLayout now = problem.start;
  for (std::size_t i = 0; i < best.moves.size(); ++i) {
    if (i == 1) {                                                                   // astray and back
      const int stray = (board::moveIndex(best.moves[1]) + 2) % board::kMoveCount;  // another ring
      board::applyMove(now, stray);
      board::applyMove(now, board::inverseMove(stray));
    }
    const auto move = hints.next(now);
    ASSERT_TRUE(move);
    EXPECT_EQ(*move, best.moves[i]) << "move " << i;
    board::applyMove(now, board::moveIndex(*move));
  }
  EXPECT_EQ(now, problem.goal);
  EXPECT_FALSE(hints.next(now));
}

// A plan handed over as the fewest moves (the par's proven solution) is followed move for move,
// each hint sure of itself, with no search of the planner's own: here before any tables, on the
// ring distances alone, where no search of a tap's size is sure of anything at this depth. Plans
// adopted after it, as the worker hands them over from elsewhere, do not push it out.
TEST(Hints, APlanHandedOverAsTheFewestIsFollowedWithNoSearchAndKept) {
  const Level p = sample(20, 3)[4];
  const auto problem = problemOf(p);
  const board::SolveResult best = board::solveOptimal(problem);
  ASSERT_TRUE(best.proven);
  ASSERT_GE(best.moves.size(), 10u);
  board::HintPlanner hints(problem.goal, nullptr);
  hints.adopt(problem.start, best.moves, true);
  board::KindLayout elsewhere = problem.start;
  for (int m : {3, 6, 11, 1}) {
    board::applyMove(elsewhere, m);
    hints.adopt(elsewhere, {board::moveAt(board::inverseMove(m))});
  }
  board::KindLayout now = problem.start;
  for (std::size_t i = 0; i < best.moves.size(); ++i) {
    const auto move = hints.next(now);
    ASSERT_TRUE(move);
    EXPECT_EQ(*move, best.moves[i]) << "move " << i;
    EXPECT_TRUE(hints.lastSettled()) << "move " << i;
    board::applyMove(now, board::moveIndex(*move));
  }
  EXPECT_EQ(now, problem.goal);
}

TEST(Hints, WithoutTablesAHintComesAtOnceAtEveryPlanet) {
  for (int planet : {0, 5, 10, 20, 30})
    for (const Level& p : sample(planet, 7, {2, 8})) {
      const auto problem = problemOf(p);
      board::HintPlanner hints(problem.goal, nullptr);
      const auto move = hints.next(problem.start);
      ASSERT_TRUE(move) << "planet " << planet;
      EXPECT_GE(board::moveIndex(*move), 0) << "planet " << planet;
    }
}

// From any layout the player can reach, a hint lowers the exact distance to the goal by one:
// checked against a plain breadth-first search over whole layouts, on the first planets, from the
// set-up layout and from 3, 6 and 10 random moves off it, with the planner as the worker hands it
// over (tables and its plan from the set-up layout) and before that (ring distances alone).
TEST(HintsFromAnyLayout, EveryHintLowersTheDistanceByOne) {
  struct Handed {
    const char* name;
    bool tables;
  };
  for (const Handed handed : {Handed{"tables and plan", true}, Handed{"nothing handed yet", false}})
    for (int planet : {0, 1})
      for (const Level& p : sample(planet, 9, {0, 2, 4, 7, 9})) {
        const auto problem = problemOf(p);
        const auto distance = distancesFrom(problem.goal);
        boardtest::SeededSource random(static_cast<std::uint64_t>(planet * 100 + p.maxMoves));
        for (int strays : {0, 3, 6, 10}) {
          std::shared_ptr<const board::PatternDatabase> tables;
          if (handed.tables) tables = std::make_shared<const board::PatternDatabase>(problem.goal, 400000);
          board::HintPlanner hints(problem.goal, tables);
          if (tables) hints.adopt(problem.start, board::solveWithin(problem.start, *tables, 3000000));
          board::KindLayout now = problem.start;
          // The player's own moves first, each asked for a hint it did not follow.
          for (int k = 0; k < strays; ++k) {
            hints.next(now);
            board::applyMove(now, random.rangeInt(0, board::kMoveCount));
          }
          for (int step = 0; now != problem.goal; ++step) {
            ASSERT_LT(step, 40);
            const auto move = hints.next(now);
            ASSERT_TRUE(move);
            board::KindLayout after = now;
            board::applyMove(after, board::moveIndex(*move));
            ASSERT_EQ(distance.at(after), distance.at(now) - 1)
                << handed.name << ", planet " << planet << ", " << strays << " moves off, hint " << step;
            now = after;
          }
          EXPECT_FALSE(hints.next(now));
        }
      }
}

// The same at planets 3 to 5, with what the worker hands over (its tables and its plan from the
// set-up layout): the exact distances come from one table of the whole pattern, for the patterns
// whose table fits (at one table the bound is every layout's exact distance: see
// OneTableGivesEveryLayoutsExactDistance): 20, 11 and 1 patterns. From some of these layouts the
// fewest moves lie beyond an exact search of a tap's size on small tables (planet 4, seed 12).
TEST(HintsFromAnyLayout, AtPlanetsThreeToFiveEveryHintLowersTheDistanceByOne) {
  constexpr std::size_t kWhole = 30'000'000;
  for (int planet : {3, 4, 5}) {
    int checked = 0;
    for (std::uint64_t seed : {11, 12})
      for (const Level& p : sample(planet, seed)) {
        const auto problem = problemOf(p);
        if (board::PatternDatabase::entriesFor(problem.goal, ~std::size_t{0}) > kWhole) continue;
        const board::PatternDatabase exact(problem.goal, kWhole);
        ASSERT_EQ(exact.groupCount(), 1);
        auto tables = std::make_shared<const board::PatternDatabase>(problem.goal, board::HintPlanner::kTableEntries);
        ++checked;
        boardtest::SeededSource random(seed * 100 + static_cast<std::uint64_t>(p.maxMoves));
        for (int strays : {3, 6, 10}) {
          board::HintPlanner hints(problem.goal, tables);
          hints.adopt(problem.start, board::planAhead(problem.start, *tables));
          board::KindLayout now = problem.start;
          for (int k = 0; k < strays; ++k) board::applyMove(now, random.rangeInt(0, board::kMoveCount));
          for (int step = 0; now != problem.goal; ++step) {
            ASSERT_LT(step, 40);
            const auto move = hints.next(now);
            ASSERT_TRUE(move);
            board::KindLayout after = now;
            board::applyMove(after, board::moveIndex(*move));
            ASSERT_EQ(exact.lowerBound(after), exact.lowerBound(now) - 1)
                << "planet " << planet << ", seed " << seed << ", " << strays << " moves off, hint " << step;
            now = after;
          }
        }
      }
    EXPECT_GE(checked, 1) << "planet " << planet;
  }
}

// One move from solved, the hint is that move, even where a plan it knows goes on the long way
// round (two pieces of one kind, on 1 and 13, wanted on 5 and 13: ring 4 clockwise takes the piece
// on 1 to 5). The plan handed over wanders: 0 -> 1, 17 -> 13, back to the start, then 0 -> 1 -> 5
// and 17 -> 13.
TEST(HintsFromAnyLayout, OneMoveFromSolvedTheHintSolves) {
  board::KindLayout goal{}, start{}, oneOff{};
  goal[5] = goal[13] = 1;
  start[0] = start[17] = 1;
  oneOff[1] = oneOff[13] = 1;
  const board::Move r4cw{4, true}, r4ccw{4, false}, r14cw{14, true}, r14ccw{14, false};
  const std::vector<board::Move> plan{r4cw, r14cw, r4ccw, r14ccw, r4cw, r4cw, r14cw};
  board::KindLayout check = start;
  for (const auto& m : plan) board::applyMove(check, board::moveIndex(m));
  ASSERT_EQ(check, goal);
  for (bool tables : {true, false}) {
    board::HintPlanner hints(goal, tables ? std::make_shared<const board::PatternDatabase>(goal, 400000) : nullptr);
    hints.adopt(start, plan);
    EXPECT_EQ(hints.next(start), r4cw);
    EXPECT_EQ(hints.next(oneOff), r4cw) << (tables ? "with tables" : "before the tables");
    EXPECT_TRUE(hints.plan().empty());
  }
}

}  // namespace
