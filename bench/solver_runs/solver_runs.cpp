// The solver's work timed in a plain program that both front ends build (bench_solver needs Google
// Benchmark, which the web build has not): a pattern's set-up (the tables and a plan from the set-up
// layout) on 50 generated patterns a planet, and the exact optimum on 20, at planets 0, 3 and 5.
// Prints the median and the total in ms of wall time. Run natively (build/bench_solver_runs) and
// under node (build-web/bench-solver-runs) on the same machine to compare the two.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "board/hint_planner.h"
#include "board/pattern_database.h"
#include "board/pattern_generator.h"
#include "board/solver.h"
#include "level/engine_random_source.h"
#include "platform/engine/random.h"

namespace {

std::vector<board::SolverProblem> problems(int planet, int count) {
  std::vector<board::Chobi> gems;
  for (int i = 0; i < 8; ++i) gems.emplace_back("gem" + std::to_string(i), i);
  const std::vector<board::Chobi> fillers{board::Chobi("relleno", {10}), board::Chobi("relleno", {11})};
  engine::Random random(99);
  level::EngineRandomSource source(random);
  std::vector<board::SolverProblem> out;
  for (int i = 0; i < count; ++i) {
    const auto level = board::generatePatterns({planet, i % 10, planet}, gems, fillers, source)[i % 5];
    std::vector<std::string> tags;
    for (const auto& c : level.currentPattern) tags.push_back(c.tag);
    out.push_back(*board::solverProblem(tags, level.patternToReach, level.patternToReachIndex));
  }
  return out;
}

template <typename Run>
void report(const char* what, int planet, const std::vector<board::SolverProblem>& all, Run run) {
  std::vector<double> ms;
  for (const auto& p : all) {
    const auto t0 = std::chrono::steady_clock::now();
    run(p);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  double total = 0;
  for (double m : ms) total += m;
  std::sort(ms.begin(), ms.end());
  std::printf("%-14s planet %2d  %3zu patterns  median %8.3f ms  total %9.1f ms\n", what, planet, ms.size(),
              ms[ms.size() / 2], total);
}

}  // namespace

int main() {
  for (int planet : {0, 3, 5}) {
    report("set-up", planet, problems(planet, 50), [](const board::SolverProblem& p) {
      const board::PatternDatabase tables(p.goal, board::HintPlanner::kTableEntries);
      const auto plan = board::planAhead(p.start, tables);
      if (plan.size() > 1000) std::printf("?");
    });
    report("exact optimum", planet, problems(planet, 20), [](const board::SolverProblem& p) {
      board::SolveLimits limits;
      limits.wanted = 0;  // as the game's par does
      const auto r = board::solveOptimal(p, limits);
      if (r.moves.size() > 1000) std::printf("?");
    });
  }
  return 0;
}
