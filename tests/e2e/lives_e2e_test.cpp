// The game binary, headless: a life spent on the map comes back an hour later, shown on the map,
// across two runs and within one run that goes through a level and its pause menu.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

// A live session on a store seeded with `lives` and the last-life time, the map open.
class MapSession {
 public:
  MapSession(const std::string& store, int lives, const std::string& lastLifeUsed)
      : session_({"--headless", "--store", store}) {
    const std::string user = "{\"id\":\"3c9d2f1e-7a4b-4c8d-9e6f-0a1b2c3d4e5f\",\"lifes\":" + std::to_string(lives) +
                             ",\"name\":\"\",\"lastName\":\"\",\"points\":0,\"patternPlanet\":0,\"email\":\"\","
                             "\"planetDTO\":[{\"planetNumber\":0,\"levelDTOs\":[{\"score\":0,\"levelNumber\":0,"
                             "\"cantStar\":0}],\"hasFinished\":false}],\"pictureURL\":\"\"}";
    for (const std::string& line :
         {std::string("set int HasIntro 1"), "set text user " + user, "set text lastLifeUsed " + lastLifeUsed,
          std::string("tap playScript"), std::string("expect scene SelectLevel")})
      run(line);
  }
  std::vector<std::string> run(const std::string& line) {
    std::vector<std::string> answer = session_.send(line);
    EXPECT_FALSE(answer.empty()) << line << ": no answer";
    if (answer.empty()) return answer;
    EXPECT_EQ(answer.back(), "ok") << line;
    answer.pop_back();
    return answer;
  }
  std::string stored(const std::string& key) {
    const auto lines = run("print text " + key);
    return lines.empty() ? "" : e2e::storedText(lines[0], key).value_or("");
  }
  int finish() { return session_.finish(); }

 private:
  e2e::Session session_;
};

// The map left open for hours once the lives are full again: nothing moves, the countdown stays
// away and the count shown is the stored one.
TEST(LivesEndToEnd, TheMapLeftOpenForHoursStaysAtFiveLives) {
  testing_support::TempDir dir;
  // Three lives, the last spent 1 h 50 min ago: one comes back at once, the next 10 minutes later.
  const auto spent = platform::SystemClock().now().plusSeconds(-110 * 60);
  MapSession map(dir.file("store.db"), 3, platform::formatLocalTime(spent));
  map.run("wait 1.5");
  map.run("expect text livesText \"4\"");
  map.run("clock +900");
  map.run("wait 2");
  map.run("expect text livesText \"5\"");
  const std::string regainedAt = map.stored("lastLifeUsed");
  EXPECT_EQ(regainedAt, platform::formatLocalTime(spent.plusSeconds(2 * 3600)));
  for (int hour = 0; hour < 2; ++hour) {
    map.run("clock +3600");
    map.run("wait 2");
    map.run("expect hidden timeRemaind");
    map.run("expect text livesText \"5\"");
    EXPECT_EQ(map.stored("lastLifeUsed"), regainedAt) << "hour " << hour;
  }
  EXPECT_EQ(map.finish(), 0);
}

// A last-life time far ahead of the clock (2099) is stored as now when the map first counts from
// it: away from the map and back, the hour goes on from there, and the life comes when it is up.
TEST(LivesEndToEnd, ALastLifeTimeFarAheadCountsFromTheFirstVisitAcrossVisits) {
  testing_support::TempDir dir;
  MapSession map(dir.file("store.db"), 3, "2099-06-01T12:00:00+01:00");
  const auto countedFrom = platform::parseLocalTime(map.stored("lastLifeUsed"));
  ASSERT_TRUE(countedFrom);
  EXPECT_LT(countedFrom->secondsSince(platform::SystemClock().now()), 60) << "now, not 2099";
  map.run("clock +3000");
  map.run("tap GoHome");
  map.run("expect scene Menu");
  map.run("tap playScript");
  const auto line = map.run("print timeRemaind");
  ASSERT_FALSE(line.empty());
  EXPECT_NE(line[0].find("text=\"Next life in 9:"), std::string::npos) << line[0];
  map.run("clock +600");
  map.run("wait 2");
  map.run("expect text livesText \"4\"");
  EXPECT_EQ(map.finish(), 0);
}

}  // namespace
