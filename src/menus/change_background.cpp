// changeBackground: picks the background of "currentPlanetPattern".
#include "menus/change_background.h"

#include <cstddef>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/store/store.h"
#include "profile/keys.h"

namespace menus {

void changeBackground::onCreate() {
  // The number is read only here, so a later change in the store does not swap the picture by
  // itself.
  const int planet = engine().store().get(profile::keys::kCurrentPlanetPattern);
  // With three backgrounds, 0 to 2 pass while -1 and 3 return; an empty list turns every number
  // away.
  if (planet < 0 || static_cast<std::size_t>(planet) >= backgrounds.size()) return;
  object().setImage(backgrounds[static_cast<std::size_t>(planet)]);
}

}  // namespace menus
