// The game binary, headless: a life spent on the map comes back an hour later, shown on the map,
// across two runs and within one run that goes through a level and its pause menu.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "hexspin_process.h"
#include "platform/clock.h"
#include "platform/temp_dir.h"

namespace {

// A printed object line that ends with the countdown at 59 minutes and some seconds: text="Next life in 59:SS".
bool endsWithFirstMinuteCountdown(std::string_view line) {
  const std::string_view head = "text=\"Next life in 59:";
  const std::size_t n = head.size() + 3;
  if (line.size() < n) return false;
  const std::string_view tail = line.substr(line.size() - n);
  return tail.substr(0, head.size()) == head && tail[head.size()] >= '0' && tail[head.size()] <= '5' &&
         tail[head.size() + 1] >= '0' && tail[head.size() + 1] <= '9' && tail.back() == '"';
}

TEST(LivesEndToEnd, ASpentLifeComesBackOnTheMapAnHourLater) {
  testing_support::TempDir dir;

  const e2e::ScriptRun spend = e2e::runScript(dir.file("store.db"), e2e::scriptFile("lives_spend.script"));
  ASSERT_EQ(spend.exitCode, 0) << spend.all();
  const auto spentAt = spend.storedText("lastLifeUsed");
  ASSERT_TRUE(spentAt) << spend.all();
  const auto spentTime = platform::parseLocalTime(*spentAt);
  ASSERT_TRUE(spentTime) << *spentAt;

  const e2e::ScriptRun regain = e2e::runScript(dir.file("store.db"), e2e::scriptFile("lives_regain.script"));
  ASSERT_EQ(regain.exitCode, 0) << regain.all();
  const auto before = regain.printed("timeRemaind shown");
  ASSERT_TRUE(before) << regain.all();
  EXPECT_TRUE(endsWithFirstMinuteCountdown(*before)) << *before;

  // The life came back exactly one hour after the spend.
  const auto movedTo = regain.storedText("lastLifeUsed");
  ASSERT_TRUE(movedTo) << regain.all();
  EXPECT_EQ(*movedTo, platform::formatLocalTime(spentTime->plusSeconds(3600)));

  // With the lives full again the countdown is put away rather than left on its last reading.
  const auto atRegain = regain.printed("timeRemaind hidden", 0);
  const auto later = regain.printed("timeRemaind hidden", 1);
  EXPECT_TRUE(atRegain && later) << regain.all();
}

// In one run: the life spent on the map, the level left from its pause menu, and back on the map
// the countdown runs from the spend and the life returns an hour after it.
TEST(LivesEndToEnd, ALifeSpentOnALevelLeftFromThePauseMenuComesBackOnTheMap) {
  testing_support::TempDir dir;
  const e2e::ScriptRun run = e2e::runScript(dir.file("store.db"), e2e::scriptFile("lives_round_trip.script"));
  ASSERT_EQ(run.exitCode, 0) << run.all();

  const auto spentAt = run.storedText("lastLifeUsed");
  ASSERT_TRUE(spentAt) << run.all();
  const auto spentTime = platform::parseLocalTime(*spentAt);
  ASSERT_TRUE(spentTime) << *spentAt;

  // Some seconds of the level and the map have passed since the spend.
  const auto onReturn = run.printed("timeRemaind shown");
  ASSERT_TRUE(onReturn) << run.all();
  EXPECT_TRUE(endsWithFirstMinuteCountdown(*onReturn)) << *onReturn;

  const auto regainedAt = run.storedText("lastLifeUsed", 1);
  ASSERT_TRUE(regainedAt) << run.all();
  EXPECT_EQ(*regainedAt, platform::formatLocalTime(spentTime->plusSeconds(3600)));
}

}  // namespace
