// The game binary, headless: a life spent on the map comes back an hour later, shown on the map,
// across two runs and within one run that goes through a level and its pause menu.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/temp_dir.h"

namespace {

struct GameRun {
  int exitCode = -1;
  std::vector<std::string> lines;
};

// Runs one script of tests/e2e against the store in `dir`; standard error is left out.
GameRun runScript(const testing_support::TempDir& dir, const std::string& script) {
  const std::string command = std::string(HEXSPIN_BINARY) + " --headless --store '" + dir.file("store.db") +
                              "' --script '" + HEXSPIN_SOURCE_DIR + "/tests/e2e/" + script + "' 2>/dev/null";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  std::string line;
  while (std::fgets(buffer.data(), buffer.size(), pipe)) {
    line += buffer.data();
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      run.lines.push_back(line);
      line.clear();
    }
  }
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The printed line that starts with `prefix` (the `skip`+1-th such line), without the prefix.
std::optional<std::string> printed(const GameRun& run, const std::string& prefix, int skip = 0) {
  for (const std::string& line : run.lines) {
    if (line.rfind(prefix, 0) != 0) continue;
    if (skip-- > 0) continue;
    return line.substr(prefix.size());
  }
  return std::nullopt;
}

// The stored text a `print text KEY` line shows: KEY="VALUE" (the `skip`+1-th such line).
std::optional<std::string> printedText(const GameRun& run, const std::string& key, int skip = 0) {
  const auto rest = printed(run, key + "=\"", skip);
  if (!rest || rest->empty() || rest->back() != '"') return std::nullopt;
  return rest->substr(0, rest->size() - 1);
}

std::string joined(const GameRun& run) {
  std::string all;
  for (const auto& l : run.lines) all += l + "\n";
  return all;
}

TEST(LivesEndToEnd, ASpentLifeComesBackOnTheMapAnHourLater) {
  testing_support::TempDir dir;

  const GameRun spend = runScript(dir, "lives_spend.script");
  ASSERT_EQ(spend.exitCode, 0) << joined(spend);
  const auto spentAt = printedText(spend, "lastLifeUsed");
  ASSERT_TRUE(spentAt) << joined(spend);
  const auto spentTime = platform::parseLocalTime(*spentAt);
  ASSERT_TRUE(spentTime) << *spentAt;

  const GameRun regain = runScript(dir, "lives_regain.script");
  ASSERT_EQ(regain.exitCode, 0) << joined(regain);
  const auto before = printed(regain, "timeRemaind shown");
  ASSERT_TRUE(before) << joined(regain);
  EXPECT_TRUE(std::regex_search(*before, std::regex("text=\"Next life in 59:[0-5][0-9]\"$"))) << *before;

  // The life came back exactly one hour after the spend.
  const auto movedTo = printedText(regain, "lastLifeUsed");
  ASSERT_TRUE(movedTo) << joined(regain);
  EXPECT_EQ(*movedTo, platform::formatLocalTime(spentTime->plusSeconds(3600)));

  // With the lives full again the countdown is put away rather than left on its last reading.
  const auto atRegain = printed(regain, "timeRemaind hidden", 0);
  const auto later = printed(regain, "timeRemaind hidden", 1);
  EXPECT_TRUE(atRegain && later) << joined(regain);
}

// In one run: the life spent on the map, the level left from its pause menu, and back on the map
// the countdown runs from the spend and the life returns an hour after it.
TEST(LivesEndToEnd, ALifeSpentOnALevelLeftFromThePauseMenuComesBackOnTheMap) {
  testing_support::TempDir dir;
  const GameRun run = runScript(dir, "lives_round_trip.script");
  ASSERT_EQ(run.exitCode, 0) << joined(run);

  const auto spentAt = printedText(run, "lastLifeUsed");
  ASSERT_TRUE(spentAt) << joined(run);
  const auto spentTime = platform::parseLocalTime(*spentAt);
  ASSERT_TRUE(spentTime) << *spentAt;

  // Some seconds of the level and the map have passed since the spend.
  const auto onReturn = printed(run, "timeRemaind shown");
  ASSERT_TRUE(onReturn) << joined(run);
  EXPECT_TRUE(std::regex_search(*onReturn, std::regex("text=\"Next life in 59:[0-5][0-9]\"$"))) << *onReturn;

  const auto regainedAt = printedText(run, "lastLifeUsed", 1);
  ASSERT_TRUE(regainedAt) << joined(run);
  EXPECT_EQ(*regainedAt, platform::formatLocalTime(spentTime->plusSeconds(3600)));
}

}  // namespace
