// services.json: where it is looked for, what it must hold, and the one line that names a file
// that cannot be used.
#include "platform/online/services_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/temp_dir.h"

namespace {

using testing_support::TempDir;

// Writes small settings files into a temporary directory and checks what
// platform::readServicesSettings makes of them, then which path platform::servicesFile picks. A
// read gives either settings or an error; the error must hold the file's path and the reason,
// without a line break. The first test ends with a good file, so a reader that refused everything
// would fail as well. The last test changes environment variables, which the whole process shares.
TEST(ServicesSettings, AFileThatCannotBeUsedIsOneLineNamingIt) {
  TempDir dir;
  const std::string good = R"("social":{"authorize":"https://a.test/auth","token":"https://a.test/token",)"
                           R"("graph":"https://g.test"},"cloud":{"database":"https://db.test"})";
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file at all
    const char* says;
    bool directory = false;  // a directory where the file should be
  } cases[] = {
      {"no file", nullptr, "cannot be read"},
      {"a directory", nullptr, "is a directory, not a file", true},
      {"not JSON", "{\"appId\": ", "is not JSON"},
      {"a list", "[1, 2]", "is not a JSON object"},
      {"no app id", "{\"social\": {}}", "\"appId\" must be a text"},
      {"an address of another scheme",
       R"({"appId":"hexspin","social":{"authorize":"ftp://a.test","token":"https://t","graph":"https://g"}})",
       "\"social.authorize\" must be an http or https address"},
      {"a missing address", R"({"appId":"hexspin","social":{"authorize":"https://a","token":"https://t"}})",
       "\"social.graph\""},
      {"a block that is no object", R"({"appId":"hexspin","cloud":"https://db"})", "\"cloud\" must be an object"},
      {"a game services address of another scheme", R"({"appId":"hexspin","games":{"url":"ftp://g"}})",
       "\"games.url\" must be an http or https address"},
      {"an ads address that is a number", R"({"appId":"hexspin","ads":{"url":7}})",
       "\"ads.url\" must be an http or https address"},
      {"an ad unit that is no text", R"({"appId":"hexspin","ads":{"url":"https://a","units":{"u":1}}})",
       "\"ads.units.u\" must be a text"},
      {"a timeout that is a text", R"({"appId":"hexspin","timeoutSeconds":"5"})",
       "\"timeoutSeconds\" must be a positive number"},
      {"a timeout of nothing", R"({"appId":"hexspin","timeoutSeconds":0})", "\"timeoutSeconds\""},
  };
  for (const auto& c : cases) {
    const std::string file = dir.file(std::string(c.what) + ".json");
    if (c.text != nullptr) testing_support::writeBytes(file, c.text);
    if (c.directory) std::filesystem::create_directory(file);
    const auto read = platform::readServicesSettings(file);
    ASSERT_FALSE(read.ok()) << c.what;
    EXPECT_NE(read.error().find(file), std::string::npos) << c.what << ": " << read.error();
    EXPECT_NE(read.error().find(c.says), std::string::npos) << c.what << ": " << read.error();
    EXPECT_EQ(read.error().find('\n'), std::string::npos) << c.what << ": one line";
  }
  testing_support::writeBytes(dir.file("good.json"), "{\"appId\":\"hexspin\"," + good + "}");
  const auto read = platform::readServicesSettings(dir.file("good.json"));
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->appId, "hexspin");
  ASSERT_TRUE(read->social);
  EXPECT_EQ(read->social->graph, "https://g.test");
  EXPECT_EQ(read->database, "https://db.test");
}

// The file may shorten the requests' total timeout for tests of slow answers, never lengthen it:
// 1e12 would wait for ever, and 1e300 overflows any count of milliseconds.
TEST(ServicesSettings, TheTimeoutIsAtMostTheDefault) {
  TempDir dir;
  // Pasted into the file as bare JSON, so each value reaches the reader as a number and not as a
  // text.
  const struct {
    const char* given;
    // The largest value kept is 20: 20 stays and 21 is cut to 20. Both 0.5 and 20 are exact in
    // binary, so the doubles can be compared with EXPECT_EQ.
    double taken;
  } cases[] = {{"0.5", 0.5}, {"20", 20}, {"21", 20}, {"1e12", 20}, {"1e300", 20}, {"18446744073709551615", 20}};
  for (const auto& c : cases) {
    // The same file is overwritten on each pass, so it must be read again every time.
    testing_support::writeBytes(dir.file("s.json"),
                                std::string(R"({"appId":"hexspin","timeoutSeconds":)") + c.given + "}");
    const auto read = platform::readServicesSettings(dir.file("s.json"));
    ASSERT_TRUE(read.ok()) << c.given << ": " << read.error();
    EXPECT_EQ(read->timeoutSeconds, c.taken) << c.given;
  }
  testing_support::writeBytes(dir.file("none.json"), R"({"appId":"hexspin"})");
  // Without the field the default applies, the same 20 that caps the values above.
  EXPECT_EQ(platform::readServicesSettings(dir.file("none.json"))->timeoutSeconds, 20);
}

TEST(ServicesSettings, AMissingBlockTurnsThatServiceOff) {
  TempDir dir;
  testing_support::writeBytes(dir.file("s.json"),
                              R"({"appId":"hexspin","cloud":{"database":"http://127.0.0.1:9/db/"}})");
  const auto read = platform::readServicesSettings(dir.file("s.json"));
  ASSERT_TRUE(read.ok()) << read.error();
  // The file has a cloud block but no social one, so the read succeeds and only the social
  // settings stay empty.
  EXPECT_FALSE(read->social);
  // A path that brings its own slash can then be added without giving two in a row.
  EXPECT_EQ(read->database, "http://127.0.0.1:9/db") << "a trailing slash is dropped";
}

TEST(ServicesSettings, TheFileIsTheOptionElseInTheConfigDirectory) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied before any setenv call, because a later change to the environment may invalidate the
  // pointer getenv returned. After that the old pointer only tells whether the variable was set.
  const std::string keepXdg = oldXdg ? oldXdg : "";
  const std::string keepHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  // A path given as the option is returned unchanged, before the environment matters.
  EXPECT_EQ(platform::servicesFile("/tmp/mine.json"), "/tmp/mine.json");
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  // An absolute XDG_CONFIG_HOME takes the place of the .config directory under HOME.
  EXPECT_EQ(platform::servicesFile(""), "/cfg/hexspin/services.json");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  // Set to a known value, so the expected path does not depend on who runs the test.
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(platform::servicesFile(""), "/home/p/.config/hexspin/services.json");
  // An unset variable and an empty one are different states, so one that was not there before is
  // removed again instead of being left empty.
  if (oldXdg) {
    setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
