// Window titles that name the screen, read from the planet and level the map left in the store.
#include "scenes/screen_title.h"

#include <cstdint>

#include "profile/keys.h"
#include "scenes/scenes.h"

namespace scenes {

std::string screenTitle(const std::string& scene, const platform::KeyValueStore& store) {
  const std::string app = "hexspin";
  const std::string dash = " \u2014 ";
  const int planet = store.get(profile::keys::kCurrentPlanetPattern);
  const int level = store.get(profile::keys::kCurrentLevel);
  // Shown counting from one; widened first, so the largest stored index does not overflow.
  const std::string planetPart = planet >= 0 ? "Planet " + std::to_string(std::int64_t{planet} + 1) : "";
  if (scene == kGame) {
    if (planetPart.empty() || level < 0) return app + dash + "Level";
    return app + dash + planetPart + ", level " + std::to_string(std::int64_t{level} + 1);
  }
  if (scene == kSelectLevel) return app + dash + (planetPart.empty() ? "Planet map" : planetPart);
  if (scene == kProgress) return app + dash + "Travel map";
  if (scene == kSignUp) return app + dash + "Sign in";
  if (scene == kIntro) return app + dash + "Welcome";
  return app;
}

}  // namespace scenes
