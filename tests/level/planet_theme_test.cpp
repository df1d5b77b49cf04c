// The planet's theme: the ten themes in turn, for any planet number.
#include "theme/planet_theme.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(PlanetTheme, ThemesComeRoundInTurn) {
  struct Case {
    int planet, theme;
  };
  const Case cases[] = {{0, 0},  {3, 3},   {9, 9},   {10, 0},      {12, 2},     {99, 9},
                        {-1, 9}, {-10, 0}, {-11, 9}, {INT_MAX, 7}, {INT_MIN, 2}};
  for (const Case& c : cases) EXPECT_EQ(theme::planetTheme(c.planet), c.theme) << c.planet;
}

}  // namespace
