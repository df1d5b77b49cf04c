// The game binary, headless, on a fresh store: launch, play, the intro, the planet map, level 1.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/temp_dir.h"
#include "profile/user.h"

namespace {

struct ScriptRun {
  int exitCode = -1;
  std::vector<std::string> lines;
  std::string all() const {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }
};

ScriptRun runNavigationScript(const testing_support::TempDir& dir) {
  const std::string command = std::string(HEXSPIN_BINARY) + " --headless --store '" + dir.file("store.db") +
                              "' --script '" + HEXSPIN_SOURCE_DIR + "/tests/e2e/navigation.script' 2>/dev/null";
  ScriptRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 8192> buffer{};
  std::string line;
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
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

// Every `print text KEY` answer for KEY, unquoted: KEY="VALUE" with \" and \\ escapes.
std::vector<std::string> printedTexts(const ScriptRun& run, const std::string& key) {
  std::vector<std::string> out;
  const std::string prefix = key + "=\"";
  for (const auto& l : run.lines) {
    if (l.rfind(prefix, 0) != 0 || l.size() < prefix.size() + 1 || l.back() != '"') continue;
    std::string value;
    for (std::size_t i = prefix.size(); i + 1 < l.size(); ++i) {
      if (l[i] == '\\' && i + 2 < l.size()) ++i;
      value += l[i];
    }
    out.push_back(value);
  }
  return out;
}

TEST(NavigationEndToEnd, FirstLaunchThroughTheIntroToTheFirstLevel) {
  testing_support::TempDir dir;
  const ScriptRun run = runNavigationScript(dir);
  ASSERT_EQ(run.exitCode, 0) << run.all();

  const auto users = printedTexts(run, "user");
  ASSERT_EQ(users.size(), 2u) << run.all();
  auto first = profile::parseUser(users[0]);
  ASSERT_TRUE(first) << users[0];
  EXPECT_EQ(first->id.size(), 36u);
  EXPECT_EQ(users[0], profile::toJson(profile::firstRecord(first->id))) << "the first record, exactly";

  // "HasIntro" was absent until the intro's very end.
  int absent = 0;
  for (const auto& l : run.lines) absent += l == "HasIntro none";
  EXPECT_EQ(absent, 2) << run.all();

  // Starting level 1 spent one life and nothing else.
  profile::User spent = *first;
  spent.lifes = 4;
  EXPECT_EQ(users[1], profile::toJson(spent));
  const auto when = printedTexts(run, "lastLifeUsed");
  ASSERT_EQ(when.size(), 1u) << run.all();
  EXPECT_TRUE(platform::parseLocalTime(when[0]).has_value()) << when[0];
}

}  // namespace
