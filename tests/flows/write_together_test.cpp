// Writes that belong together: a player action killed between any two of its writes leaves none of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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

// The environment that tells this test program it is the child of runChild: the folder of the
// parent's store, the action's name and the write to be killed in.
constexpr const char* kChildFolder = "HEXSPIN_WRITE_TOGETHER_FOLDER";
constexpr const char* kChildAction = "HEXSPIN_WRITE_TOGETHER_ACTION";
constexpr const char* kChildKillAt = "HEXSPIN_WRITE_TOGETHER_KILL_AT";

// Runs the action in a child over the same store; the child is killed inside its write number
// `killAt` (after the write ran, before anything more), or runs to its end when there is none.
// True when the child was killed. The child is this test program started afresh, not a fork: a
// fork would inherit the worker pool's locks and waits in whatever state its threads left them,
// with no thread left to release them.
bool runChild(LevelFlow& f, const Action& a, int killAt) {
  f.quit();
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back(std::string(kChildFolder) + "=" + f.folder());
  env.push_back(std::string(kChildAction) + "=" + a.name);
  env.push_back(std::string(kChildKillAt) + "=" + std::to_string(killAt));
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=WriteTogetherChild.*";
  char* argv[] = {self.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &files, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&files);
  EXPECT_EQ(spawned, 0) << "could not start the child";
  int status = 0;
  if (spawned == 0) waitpid(child, &status, 0);
  f.relaunch();
  if (spawned == 0 && WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's action failed";
  }
  return spawned == 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The child's side of runChild: skipped unless runChild started this program.
TEST(WriteTogetherChild, RunsTheActionItIsGiven) {
  const char* folder = std::getenv(kChildFolder);
  const char* name = std::getenv(kChildAction);
  const char* killAt = std::getenv(kChildKillAt);
  if (folder == nullptr || name == nullptr || killAt == nullptr) GTEST_SKIP() << "only as the child of a kill test";
  const auto found =
      std::find_if(actions().begin(), actions().end(), [&](const Action& a) { return a.name == std::string(name); });
  ASSERT_NE(found, actions().end()) << name;
  LevelFlow f(11, folder);
  const int at = std::atoi(killAt);
  int writes = 0;
  f.sqlite().setWriteHook([&](std::string_view) {
    if (++writes == at) raise(SIGKILL);
    return true;
  });
  found->act(f);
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
