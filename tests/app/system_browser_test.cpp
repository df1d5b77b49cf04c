// The player's browser on a Linux desktop: the opener's exit status decides, not only its start.
#include "app/system_browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

#include "platform/temp_dir.h"

#if defined(__linux__) || defined(__FreeBSD__)

namespace {

// PATH holds only `dir` while the test runs.
class OnlyPath {
 public:
  explicit OnlyPath(const std::string& dir) {
    // The value is copied because the setenv below may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("PATH")) old_ = old;
    setenv("PATH", dir.c_str(), 1);
  }
  ~OnlyPath() { setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

// Puts a shell script named xdg-open into the directory, where a PATH narrowed by OnlyPath will
// find it.
void opener(const testing_support::TempDir& dir, const std::string& body) {
  const std::string file = dir.file("xdg-open");
  testing_support::writeBytes(file, "#!/bin/sh\n" + body + "\n");
  // Without the execute bit the script could not be started at all. A failed ASSERT leaves only
  // this helper, not the test that called it.
  ASSERT_EQ(chmod(file.c_str(), 0755), 0);
}

TEST(SystemBrowser, AnOpenerThatGivesUpEndsTheOpeningLater) {
  // xdg-open's own codes: 3 no tool found, 4 the browser failed (a browser that will not start).
  for (const char* code : {"3", "4"}) {
    testing_support::TempDir dir;
    opener(dir, std::string("exit ") + code);
    OnlyPath path(dir.path().string());
    std::promise<void> failed;
    // Declared after the promise, so it is destroyed first and the promise its callback refers to
    // outlives it.
    app::SystemBrowser browser;
    // The callback must run at most once, since a second set_value on the same promise throws.
    ASSERT_TRUE(browser.openWatched("http://127.0.0.1:9/oauth/authorize?x=1", [&] { failed.set_value(); }))
        << "the opener started";
    // The wait returns as soon as the callback runs, so the twenty seconds are spent only on a
    // failure.
    EXPECT_EQ(failed.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready) << "exit " << code;
  }
}

TEST(SystemBrowser, NoOpenerOnTheDesktopIsNoBrowserAtOnce) {
  testing_support::TempDir dir;
  OnlyPath path(dir.path().string());
  app::SystemBrowser browser;
  EXPECT_FALSE(browser.open("http://127.0.0.1:9/oauth/authorize"));
}

TEST(SystemBrowser, TheOpenerGetsTheAddressAsItsOneArgument) {
  testing_support::TempDir dir;
  const std::string seen = dir.file("seen");
  // Records the argument count and the first argument. The exit code 4 then triggers the callback,
  // which tells the test that the file is finished and can be read.
  opener(dir, "printf '%s|%s' \"$#\" \"$1\" > '" + seen + "'; exit 4");
  OnlyPath path(dir.path().string());
  std::promise<void> ended;
  app::SystemBrowser browser;
  // The ampersand, blank and semicolon would each split or end a command if the address went
  // through a shell unquoted.
  const std::string url = "http://127.0.0.1:9/oauth/authorize?client_id=hexspin&state=a b;c";
  ASSERT_TRUE(browser.openWatched(url, [&] { ended.set_value(); }));
  ASSERT_EQ(ended.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(testing_support::readBytes(seen), "1|" + url);
}

}  // namespace

#endif
