// Which planet theme a planet wears: the themes come round in turn, planet after planet.
#pragma once

namespace theme {

// The number of planet themes the art draws (backgrounds, platforms, discs, names).
inline constexpr int kPlanetThemes = 10;

// The theme of planet `planet` (0-based). Any integer gives a theme, negative ones too.
constexpr int planetTheme(int planet) {
  const int t = planet % kPlanetThemes;
  return t < 0 ? t + kPlanetThemes : t;
}

}  // namespace theme
