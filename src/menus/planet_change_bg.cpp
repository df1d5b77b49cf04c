// PlanetChangeBG: planets up to and including the current one are shown as reached.
#include "menus/planet_change_bg.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/store/store.h"
#include "profile/keys.h"

namespace menus {

void PlanetChangeBG::onStart() {
  const std::int32_t current = engine().store().get(profile::keys::kCurrentPlanetPattern);
  object().setImage(current < planetIndex ? bgOff : bgOn);
}

}  // namespace menus
