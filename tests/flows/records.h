// Player records for flows: a given number of planets, the last one's stars, and lives.
#pragma once

#include <string>
#include <vector>

#include "profile/user.h"

namespace flowtest {

// `planets` planets: every one before the last finished with ten three-star levels; the last holds
// one level entry per value of `stars` (its cantStar) and is finished when `finished` is set.
inline profile::User recordWith(int lives, const std::vector<int>& stars, bool finished = false, int planets = 1) {
  profile::User u = profile::firstRecord("0b7e6a52-3f1c-4a8e-9d2b-5c6f7a8b9c0d");
  u.lifes = lives;
  u.planetDTO.clear();
  for (int p = 0; p < planets; ++p) {
    profile::Planets planet;
    planet.planetNumber = p;
    const bool last = p + 1 == planets;
    const int levels = last ? static_cast<int>(stars.size()) : 10;
    for (int l = 0; l < levels; ++l) planet.levelDTOs.push_back({last ? 100 * stars[l] : 300, l, last ? stars[l] : 3});
    planet.hasFinished = last ? finished : true;
    u.planetDTO.push_back(planet);
  }
  return u;
}

}  // namespace flowtest
