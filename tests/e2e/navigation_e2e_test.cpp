// The game binary, headless, on a fresh store: launch, play, the intro, the planet map, level 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hexspin_process.h"
#include "platform/clock.h"
#include "platform/temp_dir.h"
#include "profile/user.h"

namespace {

TEST(NavigationEndToEnd, FirstLaunchThroughTheIntroToTheFirstLevel) {
  testing_support::TempDir dir;
  const e2e::ScriptRun run = e2e::runScript(dir.file("store.db"), e2e::scriptFile("navigation.script"));
  ASSERT_EQ(run.exitCode, 0) << run.all();

  const auto users = run.storedTexts("user");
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
  const auto when = run.storedTexts("lastLifeUsed");
  ASSERT_EQ(when.size(), 1u) << run.all();
  EXPECT_TRUE(platform::parseLocalTime(when[0]).has_value()) << when[0];
}

}  // namespace
