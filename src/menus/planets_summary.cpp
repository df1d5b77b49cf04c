// PlanetsSummary: lights the discs of the planets reached and writes the totals under them.
#include "menus/planets_summary.h"

#include <string>

#include "platform/engine/world.h"
#include "profile/record_store.h"
#include "theme/planet_theme.h"

namespace menus {

// Fills the page in one pass from a single read of the record. The count of planets listed there
// picks each disc's picture, and the same list is summed for the text. A record that cannot be
// loaded counts as zero planets, so it shows the same page as an empty one.
void PlanetsSummary::onStart() {
  const profile::LoadedUser loaded = profile::loadUser(engine().store());
  const std::size_t count = loaded.ok() ? loaded.user.planetDTO.size() : 0;
  for (std::size_t k = 0; k < discs.size(); ++k) {
    const std::vector<engine::ImageId>& images = k < count ? reached : unreached;
    if (discs[k] && k < images.size()) discs[k]->setImage(images[k]);
  }
  if (!text) return;
  if (count == 0) {
    text->setText("Your first planet is waiting");
    return;
  }
  long long stars = 0;
  for (const profile::Planets& planet : loaded.user.planetDTO)
    for (const profile::LevelDTO& level : planet.levelDTOs) stars += level.cantStar;
  const int planets = static_cast<int>(count);
  std::string where = "Planet " + std::to_string(planets);
  // Planets count from 0 here: with 3 planets the theme of planet 2 is asked for, and "Planet 3"
  // stays if that theme has no name.
  const auto theme = static_cast<std::size_t>(theme::planetTheme(planets - 1));
  if (theme < names.size()) where = "Now on " + names[theme];
  text->setText(where + "\nPlanets " + std::to_string(planets) + "   Stars " + std::to_string(stars) + "   Points " +
                std::to_string(loaded.user.points));
}

}  // namespace menus
