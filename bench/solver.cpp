// The solver on generated patterns at planets 0, 5, 10, 20 and 30: the worker's set-up of a
// pattern's hints, a tap with that handed over (on the set-up plan and off it), a tap before it
// came, and the exact optimum; medians and 99th percentiles over a fixed set of patterns of every
// level.
#include "board/solver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "board/hint_planner.h"
#include "board/pattern_database.h"
#include "board/pattern_generator.h"
#include "board/solver_moves.h"
#include "level/engine_random_source.h"
#include "platform/engine/random.h"

namespace {

struct Case {
  board::SolverProblem problem;
  int budget;
  std::vector<board::SolverProblem> level;  // the five patterns of its level, in play order
  int index = 0;                            // this one's place among them
};

std::vector<Case> cases(int planet, int count) {
  std::vector<board::Chobi> gems;
  for (int i = 0; i < 8; ++i) gems.emplace_back("gem" + std::to_string(i), i);
  const std::vector<board::Chobi> fillers{board::Chobi("relleno", {10}), board::Chobi("relleno", {11})};
  engine::Random random(99);
  level::EngineRandomSource source(random);
  std::vector<Case> out;
  for (int i = 0; i < count; ++i) {
    const auto patterns = board::generatePatterns({planet, i % 10, planet}, gems, fillers, source);
    Case c;
    for (const auto& p : patterns) {
      std::vector<std::string> tags;
      for (const auto& k : p.currentPattern) tags.push_back(k.tag);
      c.level.push_back(*board::solverProblem(tags, p.patternToReach, p.patternToReachIndex));
    }
    c.index = i % 5;
    c.problem = c.level[static_cast<std::size_t>(c.index)];
    c.budget = patterns[static_cast<std::size_t>(c.index)].maxMoves;
    out.push_back(std::move(c));
  }
  return out;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Times each case once per iteration; reports the median, the 99th percentile and the largest, in
// ms of wall time and of this thread's CPU time (steadier on a loaded machine).
template <typename Run>
void timeCases(benchmark::State& state, const std::vector<Case>& all, Run run) {
  std::vector<double> wall, cpu;
  for (auto _ : state)
    for (const Case& c : all) {
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = threadCpuMs();
      run(c);
      cpu.push_back(threadCpuMs() - c0);
      wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  for (auto* v : {&wall, &cpu}) std::sort(v->begin(), v->end());
  auto p99 = [](const std::vector<double>& v) { return v[std::min(v.size() - 1, v.size() * 99 / 100)]; };
  state.counters["median_ms"] = wall[wall.size() / 2];
  state.counters["p99_ms"] = p99(wall);
  state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
  state.counters["cpu_p99_ms"] = p99(cpu);
  state.counters["cpu_max_ms"] = cpu.back();
}

// What the worker does when a pattern is set up: the tables, then a plan from the set-up layout.
void SetUp(benchmark::State& state) {
  const auto all = cases(static_cast<int>(state.range(0)), 200);
  std::vector<double> lengths;
  timeCases(state, all, [&](const Case& c) {
    const board::PatternDatabase tables(c.problem.goal, board::HintPlanner::kTableEntries);
    const auto plan = board::planAhead(c.problem.start, tables);
    lengths.push_back(static_cast<double>(plan.size()));
  });
  state.counters["plan_median"] = median(lengths);
  state.counters["plan_mean"] = std::accumulate(lengths.begin(), lengths.end(), 0.0) / lengths.size();
}

struct Taps {
  std::vector<std::unique_ptr<board::HintPlanner>> planners;
  std::vector<board::KindLayout> layouts;
};

// What the worker hands over for each case (built once a planet, shared by the tap benchmarks).
struct Handed {
  std::shared_ptr<const board::PatternDatabase> tables;
  std::vector<board::Move> plan;
};
const std::vector<Handed>& handed(int planet, const std::vector<Case>& all) {
  static std::map<int, std::vector<Handed>> cache;
  auto& out = cache[planet];
  if (out.empty())
    for (const Case& c : all) {
      auto tables = std::make_shared<const board::PatternDatabase>(c.problem.goal, board::HintPlanner::kTableEntries);
      out.push_back({tables, board::planAhead(c.problem.start, *tables)});
    }
  return out;
}

// A tap in the game, on a planner as the worker hands it over (tables and the set-up plan), from
// the set-up layout or from `strays` random moves away from it (off the plan).
Taps taps(int planet, const std::vector<Case>& all, int strays) {
  Taps t;
  engine::Random random(7);
  const auto& given = handed(planet, all);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Case& c = all[i];
    auto planner = std::make_unique<board::HintPlanner>(c.problem.goal, given[i].tables);
    planner->adopt(c.problem.start, given[i].plan);
    board::KindLayout at = c.problem.start;
    for (int k = 0; k < strays; ++k) board::applyMove(at, random.rangeInt(0, board::kMoveCount));
    t.planners.push_back(std::move(planner));
    t.layouts.push_back(at);
  }
  return t;
}

void timeTaps(benchmark::State& state, const std::vector<Case>& all, Taps& t) {
  std::vector<double> lengths;
  std::size_t at = 0;
  timeCases(state, all, [&](const Case&) {
    const std::size_t i = at++ % t.planners.size();
    benchmark::DoNotOptimize(t.planners[i]->next(t.layouts[i]));
    lengths.push_back(static_cast<double>(t.planners[i]->plan().size() + 1));
  });
  state.counters["plan_median"] = median(lengths);
}

void HintReady(benchmark::State& state) {
  const int planet = static_cast<int>(state.range(0));
  const auto all = cases(planet, 200);
  Taps t = taps(planet, all, 0);
  timeTaps(state, all, t);
}

// Three random moves off the set-up layout, and ten (too far to be led back: searched).
void HintOffPlan(benchmark::State& state) {
  const int planet = static_cast<int>(state.range(0));
  const auto all = cases(planet, 200);
  Taps t = taps(planet, all, static_cast<int>(state.range(1)));
  timeTaps(state, all, t);
}

// A tap before the worker has handed anything over, as the game's first tap of a pattern: the
// planner made (its own small tables built, where they fit) and asked, both timed.
void HintBeforeTables(benchmark::State& state) {
  const auto all = cases(static_cast<int>(state.range(0)), 200);
  std::vector<double> lengths;
  timeCases(state, all, [&](const Case& c) {
    board::HintPlanner planner(c.problem.goal, nullptr);
    benchmark::DoNotOptimize(planner.next(c.problem.start));
    lengths.push_back(static_cast<double>(planner.plan().size() + 1));
  });
  state.counters["plan_median"] = median(lengths);
}

void ExactOptimum(benchmark::State& state) {
  const auto all = cases(static_cast<int>(state.range(0)), 20);
  std::vector<double> optimum;
  int unproven = 0;
  timeCases(state, all, [&](const Case& c) {
    board::SolveLimits limits;
    const auto r = board::solveOptimal(c.problem, limits);
    optimum.push_back(static_cast<double>(r.moves.size()));
    unproven += r.proven ? 0 : 1;
  });
  std::sort(optimum.begin(), optimum.end());
  state.counters["optimum_median"] = optimum[optimum.size() / 2];
  state.counters["optimum_max"] = optimum.back();
  state.counters["unproven"] = unproven;
}

// The par worker as the game runs it over whole levels: the five patterns of 20 levels a planet
// (levels 0 to 9, two seeds each), solved one after another. Reports the share of patterns whose
// optimum was proven, the worker's CPU per level and the most its tables held at once for one
// pattern (`table_peak_mb`). With HEXSPIN_SOLVER_CSV set, appends one
// line per pattern (planet, level, seed, pattern, moves, lower bound, proven) to that file, so two
// builds can be compared pattern by pattern.
std::vector<board::SolverProblem> levelProblems(int planet, int level, int seed) {
  std::vector<board::Chobi> gems;
  for (int i = 0; i < 8; ++i) gems.emplace_back("gem" + std::to_string(i), i);
  const std::vector<board::Chobi> fillers{board::Chobi("relleno", {10}), board::Chobi("relleno", {11})};
  engine::Random random(static_cast<std::uint32_t>(seed));
  level::EngineRandomSource source(random);
  std::vector<board::SolverProblem> out;
  for (const auto& p : board::generatePatterns({planet, level, planet}, gems, fillers, source)) {
    std::vector<std::string> tags;
    for (const auto& c : p.currentPattern) tags.push_back(c.tag);
    out.push_back(*board::solverProblem(tags, p.patternToReach, p.patternToReachIndex));
  }
  return out;
}

struct ParPattern {
  int moves = 0, lower = 0;
  bool proven = false;
  std::size_t tableBytes = 0;
};

// What the par worker computes for one pattern. HEXSPIN_SOLVER_TABLES and HEXSPIN_SOLVER_NODES
// replace the game's table size and node budget, to try others.
ParPattern parOf(const board::SolverProblem& problem) {
  board::SolveLimits limits;
  if (const char* v = std::getenv("HEXSPIN_SOLVER_TABLES")) limits.maxTableEntries = std::strtoull(v, nullptr, 10);
  if (const char* v = std::getenv("HEXSPIN_SOLVER_NODES")) limits.maxNodes = std::strtoull(v, nullptr, 10);
  const auto r = board::solveOptimal(problem, limits);
  return {static_cast<int>(r.moves.size()), r.lowerBound, r.proven, r.tableBytes};
}

void ParLevel(benchmark::State& state) {
  const int planet = static_cast<int>(state.range(0));
  std::vector<double> cpu;
  int patterns = 0, proven = 0;
  std::size_t tablePeak = 0;
  std::FILE* csv = nullptr;
  if (const char* path = std::getenv("HEXSPIN_SOLVER_CSV")) csv = std::fopen(path, "a");
  for (auto _ : state)
    for (int level = 0; level < 10; ++level)
      for (int seed = 0; seed < 2; ++seed) {
        const int s = 1000 * planet + 10 * level + seed;
        const auto problems = levelProblems(planet, level, s);
        const double c0 = threadCpuMs();
        std::vector<ParPattern> found;
        for (const auto& p : problems) found.push_back(parOf(p));
        cpu.push_back(threadCpuMs() - c0);
        for (std::size_t i = 0; i < found.size(); ++i) {
          ++patterns;
          proven += found[i].proven ? 1 : 0;
          tablePeak = std::max(tablePeak, found[i].tableBytes);
          if (csv)
            std::fprintf(csv, "%d,%d,%d,%zu,%d,%d,%d\n", planet, level, s, i, found[i].moves, found[i].lower,
                         found[i].proven ? 1 : 0);
        }
      }
  if (csv) std::fclose(csv);
  std::sort(cpu.begin(), cpu.end());
  state.counters["proven_pct"] = 100.0 * proven / patterns;
  state.counters["unproven"] = patterns - proven;
  state.counters["level_cpu_median_ms"] = cpu[cpu.size() / 2];
  state.counters["level_cpu_mean_ms"] = std::accumulate(cpu.begin(), cpu.end(), 0.0) / cpu.size();
  state.counters["level_cpu_max_ms"] = cpu.back();
  state.counters["table_peak_mb"] = static_cast<double>(tablePeak) / 1e6;
}

// The true optimum of given patterns, for the patterns a par left unproven: HEXSPIN_SOLVER_ORACLE
// names a file of "planet,level,seed,pattern" lines; each is solved with a far larger bound and
// printed as "planet,level,seed,pattern,moves,lower,proven". Skipped without the file.
void ParOracle(benchmark::State& state) {
  const char* path = std::getenv("HEXSPIN_SOLVER_ORACLE");
  std::FILE* in = path ? std::fopen(path, "r") : nullptr;
  if (!in) {
    state.SkipWithError("no HEXSPIN_SOLVER_ORACLE file");
    return;
  }
  int shard = static_cast<int>(state.range(0)), line = 0;
  for (auto _ : state) {
    int planet, level, seed, pattern;
    while (std::fscanf(in, "%d,%d,%d,%d", &planet, &level, &seed, &pattern) == 4) {
      if (line++ % 4 != shard) continue;
      const auto problems = levelProblems(planet, level, seed);
      board::SolveLimits limits;
      limits.maxNodes = 3'000'000'000;
      limits.maxTableEntries = 20'000'000;
      const auto r = board::solveOptimal(problems[static_cast<std::size_t>(pattern)], limits);
      std::printf("%d,%d,%d,%d,%zu,%d,%d\n", planet, level, seed, pattern, r.moves.size(), r.lowerBound,
                  r.proven ? 1 : 0);
      std::fflush(stdout);
    }
  }
  std::fclose(in);
}
BENCHMARK(ParOracle)->ArgName("shard")->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// The optimum from a layout, or -1 where it was not proven.
int optimumFrom(const board::KindLayout& start, const board::KindLayout& goal) {
  board::SolveLimits limits;
  const auto r = board::solveOptimal({start, goal}, limits);
  return r.proven ? static_cast<int>(r.moves.size()) : -1;
}

// What the par worker hands the hints for a case's pattern, as in the game: it starts on the
// level's five patterns when the level is generated and hands each solution over as it is found,
// so this pattern's comes after the worker's CPU time for the patterns up to it (`readyMs`, taken
// here). The pattern is set up after the loading overlay's 3 s and, for a later pattern, after the
// ones before it were played by hints at a turn (0.4 s) a move and 0.1 s between patterns
// (`setUpMs`); taps are a turn apart. Cached per planet, for the cases of that planet.
struct ParGiven {
  std::vector<board::Move> moves;
  bool proven = false;
  double readyMs = 0, setUpMs = 0;
  int optimum = -1;  // of this pattern from its set-up layout, -1 where not proven
};
constexpr double kOverlayMs = 3000, kTurnMs = 400, kBetweenPatternsMs = 100;
const std::vector<ParGiven>& parGiven(int planet, const std::vector<Case>& all) {
  static std::map<std::pair<int, std::size_t>, std::vector<ParGiven>> cache;
  auto& out = cache[{planet, all.size()}];
  if (out.empty())
    for (const Case& c : all) {
      ParGiven g;
      g.setUpMs = kOverlayMs;
      for (int j = 0; j <= c.index; ++j) {
        const double c0 = threadCpuMs();
        const auto r = board::solveOptimal(c.level[static_cast<std::size_t>(j)], board::SolveLimits{});
        g.readyMs += threadCpuMs() - c0;
        if (j < c.index) {
          g.setUpMs += static_cast<double>(r.moves.size()) * kTurnMs + kBetweenPatternsMs;
        } else {
          g.moves = r.moves;
          g.proven = r.proven;
          g.optimum = r.proven ? static_cast<int>(r.moves.size()) : -1;
        }
      }
      out.push_back(std::move(g));
    }
  return out;
}

// Hints checked move by move at low planets: from the set-up layout and from 3, 6 and 10 random
// moves off it, a pattern is played by hints to its end (the planner as the worker hands it over,
// and the worker's plan from where a hint not sure to be the fewest moves led, before the next tap),
// and each hint is checked against the proven optimum before and after it. `optimal_pct`: hints
// that lowered the distance by one; `away`: hints that raised it.
void HintOptimal(benchmark::State& state) {
  const int planet = static_cast<int>(state.range(0));
  const int strays = static_cast<int>(state.range(1));
  const bool withPar = state.range(2) != 0;
  const auto all = cases(planet, 40);
  const auto& given = handed(planet, all);
  const std::vector<ParGiven> none(all.size());
  const auto& par = withPar ? parGiven(planet, all) : none;
  engine::Random random(11);
  int hints = 0, optimal = 0, away = 0;
  for (auto _ : state)
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Case& c = all[i];
      board::HintPlanner planner(c.problem.goal, given[i].tables);
      planner.adopt(c.problem.start, given[i].plan);
      board::KindLayout at = c.problem.start;
      for (int k = 0; k < strays; ++k) board::applyMove(at, random.rangeInt(0, board::kMoveCount));
      int d = optimumFrom(at, c.problem.goal);
      std::optional<board::KindLayout> wanted;  // the worker's search from where a hint led, as in the game
      bool parIn = false;
      for (int step = 0; step < 60 && at != c.problem.goal; ++step) {
        const double tapMs = par[i].setUpMs + (strays + step) * kTurnMs;
        if (withPar && !parIn && par[i].readyMs <= tapMs) {
          planner.adopt(c.problem.start, par[i].moves, par[i].proven);
          parIn = true;
        }
        if (wanted) {
          planner.adopt(*wanted, board::planAhead(*wanted, *given[i].tables));
          wanted.reset();
        }
        const auto move = planner.next(at);
        if (!move) break;
        board::applyMove(at, board::moveIndex(*move));
        if (!planner.lastSettled()) wanted = at;
        const int after = optimumFrom(at, c.problem.goal);
        ++hints;
        if (after == d - 1) ++optimal;
        if (after > d) ++away;
        d = after;
      }
    }
  state.counters["hints"] = hints;
  state.counters["optimal_pct"] = 100.0 * optimal / std::max(1, hints);
  state.counters["away"] = away;
}

// A pattern played by hints to its end at planets 10 to 30. From the set-up layout asked at once:
// the first hint before the worker has handed anything over, the rest with its tables and plan.
// From 10 random moves off it: with both handed over. As in the game, a hint that was not sure to
// be the fewest moves has the worker search a plan from where it leads, and that plan is adopted
// before the next tap: a turn takes 0.4 s, the worker's set-up (tables and plan) and a plan from
// where a hint led under 0.1 s each (SetUp), so by the second tap both have come, the plan from
// where the first hint led included. `ratio_median`: hinted moves
// over the optimum; `excess_median`: hinted moves less the optimum (patterns whose optimum was
// proven).
void HintPlay(benchmark::State& state) {
  const int planet = static_cast<int>(state.range(0));
  const int strays = static_cast<int>(state.range(1));
  const bool withPar = state.range(2) != 0;
  const auto all = cases(planet, 20);
  const auto& given = handed(planet, all);
  const std::vector<ParGiven> none(all.size());
  const auto& par = withPar ? parGiven(planet, all) : none;
  engine::Random random(13);
  std::vector<double> ratio, excess;
  int parFirst = 0;         // cases whose par solution was in by the first tap
  int parFirst4 = 0;        // and would be on a CPU four times slower
  double parMargin = 1e18;  // the least time from the par's solution to the pattern's set-up, ms
  for (auto _ : state)
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Case& c = all[i];
      board::KindLayout at = c.problem.start;
      for (int k = 0; k < strays; ++k) board::applyMove(at, random.rangeInt(0, board::kMoveCount));
      const int best = strays == 0 && withPar ? par[i].optimum : optimumFrom(at, c.problem.goal);
      board::HintPlanner planner(c.problem.goal, strays == 0 ? nullptr : given[i].tables);
      if (strays > 0) planner.adopt(c.problem.start, given[i].plan);
      std::optional<board::KindLayout> wanted;
      bool parIn = false;
      if (withPar) {
        parFirst4 += 4 * par[i].readyMs <= par[i].setUpMs ? 1 : 0;
        parMargin = std::min(parMargin, par[i].setUpMs - par[i].readyMs);
      }
      int played = 0;
      for (; played < 200 && at != c.problem.goal; ++played) {
        if (played == 1 && strays == 0) {
          planner = board::HintPlanner(c.problem.goal, given[i].tables);
          planner.adopt(c.problem.start, given[i].plan);
          parIn = false;  // handed to the planner made now, as the game's hint button does
        }
        const double tapMs = par[i].setUpMs + (strays + played) * kTurnMs;
        if (withPar && !parIn && par[i].readyMs <= tapMs) {
          planner.adopt(c.problem.start, par[i].moves, par[i].proven);
          parIn = true;
          if (played == 0) ++parFirst;
        }
        if (wanted) {
          planner.adopt(*wanted, board::planAhead(*wanted, *given[i].tables));
          wanted.reset();
        }
        const auto move = planner.next(at);
        if (!move) break;
        board::applyMove(at, board::moveIndex(*move));
        if (!planner.lastSettled()) wanted = at;
      }
      if (best <= 0) continue;
      ratio.push_back(static_cast<double>(played) / best);
      excess.push_back(played - best);
    }
  state.counters["ratio_median"] = median(ratio);
  state.counters["ratio_mean"] = std::accumulate(ratio.begin(), ratio.end(), 0.0) / ratio.size();
  state.counters["ratio_max"] = *std::max_element(ratio.begin(), ratio.end());
  if (withPar) {
    state.counters["par_at_first_tap"] = parFirst;
    state.counters["par_at_first_tap_4x"] = parFirst4;
    state.counters["par_margin_min_ms"] = parMargin;
  }
  state.counters["excess_median"] = median(excess);
  state.counters["excess_max"] = *std::max_element(excess.begin(), excess.end());
}

#define PLANETS(b)                                                                                 \
  BENCHMARK(b)->ArgName("planet")->Arg(0)->Arg(5)->Arg(10)->Arg(20)->Arg(30)->Iterations(1)->Unit( \
      benchmark::kMillisecond)
PLANETS(SetUp);
PLANETS(HintReady);
BENCHMARK(HintOffPlan)
    ->ArgNames({"planet", "strays"})
    ->ArgsProduct({{0, 5, 10, 20, 30}, {3, 10}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
PLANETS(HintBeforeTables);
BENCHMARK(ExactOptimum)
    ->ArgName("planet")
    ->Arg(0)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(ParLevel)->ArgName("planet")->Arg(0)->Arg(5)->Arg(10)->Arg(20)->Arg(30)->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(HintOptimal)
    ->ArgNames({"planet", "strays", "par"})
    ->ArgsProduct({{0, 3, 5}, {0, 3, 6, 10}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(HintPlay)
    ->ArgNames({"planet", "strays", "par"})
    ->ArgsProduct({{10, 20, 30}, {0, 10}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
