// The remembered window place: a written place reads back, and a bad file is no place at all.
#include "app/window_place.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/temp_dir.h"

namespace {

TEST(WindowPlace, AWrittenPlaceReadsBackThroughItsFile) {
  testing_support::TempDir dir;
  // The test does not create the two parent directories, so savePlace has to.
  const std::string file = dir.file("state/hexspin/window");
  // The negative coordinate is a valid position, unlike a negative size.
  const platform::WindowPlace place{120, -40, 540, 960, true};
  ASSERT_TRUE(app::savePlace(file, place));
  const auto back = app::loadPlace(file);
  ASSERT_TRUE(back.has_value());
  // Comparing the formatted text checks all five fields at once, with the flag as a final 1.
  EXPECT_EQ(app::formatPlace(*back), "120 -40 540 960 1\n");
}

TEST(WindowPlace, ABadFileIsNoPlace) {
  // The numeric cases fail in turn for a missing flag, a flag other than 0 or 1, a zero, negative
  // or huge size, and trailing text.
  for (const char* text : {"", "garbage", "1 2 3", "10 10 540 960", "10 10 540 960 2", "10 10 0 960 0",
                           "10 10 540 -5 0", "10 10 99999 960 0", "10 10 540 960 0 extra", "\xff\xfe\x00"}) {
    EXPECT_FALSE(app::parsePlace(text).has_value()) << '"' << text << '"';
  }
  EXPECT_FALSE(app::loadPlace("/nonexistent/dir/window").has_value());
  EXPECT_FALSE(app::loadPlace("").has_value());
}

TEST(WindowPlace, TheFileLivesInTheStateDirectory) {
  const char* home = std::getenv("HOME");
  // Copied before HOME is changed, since the pointer from getenv may not survive setenv.
  const std::string savedHome = home ? home : "";
  setenv("XDG_STATE_HOME", "/tmp/state-here", 1);
  EXPECT_EQ(app::windowPlaceFile(), "/tmp/state-here/hexspin/window");
  setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(app::windowPlaceFile(), "/home/player/.local/state/hexspin/window");
  unsetenv("XDG_STATE_HOME");
  setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
