// The player's browser on a Linux desktop: the opener's exit status decides, not only its start.
#include "app/system_browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include "platform/net/gnutls_idle.h"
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
    app::SystemBrowser browser(dir.file("pages"));
    ASSERT_TRUE(browser.openWatched("http://127.0.0.1:9/oauth/authorize?x=1", [&] { failed.set_value(); }))
        << "the opener started";
    EXPECT_EQ(failed.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready) << "exit " << code;
  }
}

TEST(SystemBrowser, NoOpenerOnTheDesktopIsNoBrowserAtOnce) {
  testing_support::TempDir dir;
  OnlyPath path(dir.path().string());
  app::SystemBrowser browser(dir.file("pages"));
  EXPECT_FALSE(browser.open("http://127.0.0.1:9/oauth/authorize"));
}

// Every program of the computer can read a command line: the opener gets only the name of a page
// that the player alone can read, and the page forwards the browser to the address.
TEST(SystemBrowser, TheAddressGoesOnNoCommandLineButIntoAPageOnlyThePlayerCanRead) {
  testing_support::TempDir dir;
  const std::string seen = dir.file("seen");
  opener(dir, "printf '%s|%s' \"$#\" \"$1\" > '" + seen + "'; exit 4");
  OnlyPath path(dir.path().string());
  std::promise<void> ended;
  app::SystemBrowser browser(dir.file("pages"));
  const std::string url = "http://127.0.0.1:9/oauth/authorize?client_id=hexspin&state=ST4TE&ticket=T1CKET\"<b>";
  ASSERT_TRUE(browser.openWatched(url, [&] { ended.set_value(); }));
  ASSERT_EQ(ended.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  const std::string argument = testing_support::readBytes(seen);
  const std::string page = dir.file("pages/sign-in.html");
  EXPECT_EQ(argument, "1|file://" + page);
  EXPECT_EQ(argument.find("ST4TE"), std::string::npos);
  EXPECT_EQ(argument.find("T1CKET"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(page.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(dir.file("pages").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string html = testing_support::readBytes(page);
  const std::string escaped =
      "http://127.0.0.1:9/oauth/authorize?client_id=hexspin&amp;state=ST4TE&amp;ticket=T1CKET&quot;&lt;b&gt;";
  EXPECT_NE(html.find("http-equiv=\"refresh\" content=\"0;url=" + escaped + "\""), std::string::npos) << html;
}

// The game keeps GnuTLS from setting itself up as curl's libraries load (platform/net/gnutls_idle.h);
// the browser it starts must not inherit that, or a browser on GnuTLS would start with its TLS unset.
TEST(SystemBrowser, TheBrowserGetsTheEnvironmentWithoutTheGamesTlsSetting) {
  unsetenv("GNUTLS_NO_IMPLICIT_INIT");
  net::keepGnutlsIdle();
  ASSERT_STREQ(std::getenv("GNUTLS_NO_IMPLICIT_INIT"), "1") << "the game itself runs with it";
  testing_support::TempDir dir;
  const std::string seen = dir.file("seen");
  opener(dir, "printf '%s|%s' \"${GNUTLS_NO_IMPLICIT_INIT-unset}\" \"$HOME\" > '" + seen + "'; exit 4");
  OnlyPath path(dir.path().string());
  std::promise<void> ended;
  app::SystemBrowser browser(dir.file("pages"));
  ASSERT_TRUE(browser.openWatched("http://127.0.0.1:9/oauth/authorize", [&] { ended.set_value(); }));
  ASSERT_EQ(ended.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  const char* home = std::getenv("HOME");
  EXPECT_EQ(testing_support::readBytes(seen), std::string("unset|") + (home ? home : "")) << "the rest is passed on";
}

// A page left by someone else, or a link where the page goes, is replaced by a new file; a folder
// that cannot be made the player's alone opens no browser.
TEST(SystemBrowser, APageIsAlwaysANewFileInAPrivateFolder) {
  testing_support::TempDir dir;
  const std::string pages = dir.file("pages");
  std::filesystem::create_directories(pages);
  chmod(pages.c_str(), 0755);
  testing_support::writeBytes(dir.file("elsewhere"), "keep");
  std::filesystem::create_symlink(dir.file("elsewhere"), pages + "/sign-in.html");
  const auto written = app::writeLaunchPage(pages, "http://127.0.0.1:9/x");
  ASSERT_TRUE(written.ok()) << written.error();
  EXPECT_EQ(testing_support::readBytes(dir.file("elsewhere")), "keep");
  struct stat st {};
  ASSERT_EQ(lstat((pages + "/sign-in.html").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  ASSERT_EQ(stat(pages.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  testing_support::writeBytes(dir.file("a-file"), "");
  EXPECT_FALSE(app::writeLaunchPage(dir.file("a-file"), "http://127.0.0.1:9/x").ok());
}

}  // namespace

#endif
