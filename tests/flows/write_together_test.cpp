// Writes that belong together: a player action killed between any two of its writes leaves none of them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "flows/flow_fixture.h"
#include "flows/level_flow.h"
#include "flows/records.h"
#include "platform/clock.h"
#include "profile/user.h"

namespace {

using flowtest::keySnapshot;
using flowtest::recordWith;
using leveltest::LevelFlow;

std::map<std::string, std::string> keysOf(const std::string& snapshot) {
  std::map<std::string, std::string> out;
  std::istringstream lines(snapshot);
  for (std::string line; std::getline(lines, line);) out[line.substr(0, line.find('='))] = line.substr(line.find('='));
  return out;
}

// One action of the player that writes several keys, from a stored state set up beforehand.
struct Action {
  const char* name;
  std::function<void(LevelFlow&)> prepare;
  std::function<void(LevelFlow&)> act;
  std::vector<std::string> writes;  // the keys it writes, all of them changed by a whole run
};

void timeAgo(LevelFlow& f, double seconds) {
  f.store().setText("lastLifeUsed", platform::formatLocalTime(f.clock().now().plusSeconds(-seconds)));
}

const std::vector<Action>& actions() {
  static const std::vector<Action> list = {
      {"the level tap",
       [](LevelFlow& f) {
         f.store().setText("user", profile::toJson(recordWith(3, {3, 0})));
         f.store().setInt("currentPlanetPattern", 0);
         f.store().setInt("currentLevel", 0);
         timeAgo(f, 20 * 60);
       },
       [](LevelFlow& f) {
         f.load("SelectLevel");
         f.frame();
         (void)f.tap("ManageLevelView1");
       },
       {"lastLifeUsed", "user", "currentLevel"}},
      {"the hourly regain",
       [](LevelFlow& f) {
         f.store().setText("user", profile::toJson(recordWith(2, {0})));
         timeAgo(f, 90 * 60);
       },
       [](LevelFlow& f) { f.load("SelectLevel"); },
       {"user", "lastLifeUsed"}},
      {"the next planet",
       [](LevelFlow& f) {
         f.store().setText("user", profile::toJson(recordWith(5, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, true)));
         f.store().setInt("currentPlanetPattern", 0);
       },
       [](LevelFlow& f) {
         f.load("SelectLevel");
         f.frame();
         (void)f.tap("NextPlanet");
       },
       {"currentPlanetPattern", "user"}},
      {"the first record", [](LevelFlow&) {}, [](LevelFlow& f) { f.launch(); }, {"user"}},
      {"the won level",
       [](LevelFlow& f) { f.prepare(recordWith(4, {0})); },
       [](LevelFlow& f) {
         auto& gm = f.startLevel();
         f.useOneTurnPatterns({5, 5, 5, 5, 5});
         for (int k = 0; k < 5; ++k) f.solveAndGoOn();
         (void)f.runUntil([&] { return gm.levelEnded() || !gm.recordProblem().empty(); }, 10);
       },
       {"user"}},
  };
  return list;
}

// Runs the action in a child over the same store; the child is killed inside its write number
// `killAt` (after the write ran, before anything more), or runs to its end when there is none.
// True when the child was killed.
bool runChild(LevelFlow& f, const Action& a, int killAt) {
  f.quit();
  const pid_t child = fork();
  if (child == 0) {
    f.relaunch();
    int writes = 0;
    f.sqlite().setWriteHook([&](std::string_view) {
      if (++writes == killAt) raise(SIGKILL);
      return true;
    });
    a.act(f);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  f.relaunch();
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(WriteTogether, AKillBetweenTheWritesOfAnActionLeavesNoneOfThem) {
  for (const Action& a : actions()) {
    SCOPED_TRACE(a.name);
    for (int killAt = 1; killAt <= static_cast<int>(a.writes.size()); ++killAt) {
      SCOPED_TRACE("killed in write " + std::to_string(killAt));
      LevelFlow f;
      a.prepare(f);
      const std::string before = keySnapshot(f.store());
      ASSERT_TRUE(runChild(f, a, killAt)) << "the action never reached that write";
      EXPECT_EQ(keySnapshot(f.store()), before);
    }
    // Not killed: every one of its keys has moved on together.
    LevelFlow f;
    a.prepare(f);
    const auto before = keysOf(keySnapshot(f.store()));
    ASSERT_FALSE(runChild(f, a, 0));
    const auto after = keysOf(keySnapshot(f.store()));
    for (const auto& [key, value] : before) {
      const bool written = std::find(a.writes.begin(), a.writes.end(), key) != a.writes.end();
      EXPECT_EQ(after.at(key) != value, written) << key << ": " << value << " -> " << after.at(key);
    }
  }
}

}  // namespace
