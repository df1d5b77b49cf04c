// Starting a level as its button on the map does: a life spent, the hour of lives restarted and
// the level stored, all in one write, then "Game" loaded.
#pragma once

#include <cstdint>

#include "platform/engine/world.h"

namespace menus {

enum class LevelStart {
  Started,   // the writes landed and "Game" is loading
  NoLives,   // nothing changed: the player has no life to spend
  NoRecord,  // nothing changed: the record cannot be read or has no current planet
  NotSaved,  // nothing changed: the store refused the writes
};

LevelStart startLevel(engine::World& e, std::int32_t level);

// A way to the map that opens it with its out-of-lives panel shown (the lose panel's Retry with no
// life left); the map takes the request when it is built.
void openMapOutOfLives(engine::World& e);
bool takeOutOfLivesRequest();

}  // namespace menus
