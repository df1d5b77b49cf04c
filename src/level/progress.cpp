// The update of the player record for a won level.
#include "level/progress.h"

#include <string>

#include "board/points.h"
#include "board/stars.h"
#include "profile/lives.h"
#include "profile/record_store.h"

namespace level {

platform::Result<WinRecord> recordWin(const profile::User& user, const WonLevel& won) {
  if (profile::planetAt(user, won.planet) == nullptr)
    return platform::Error{"planet " + std::to_string(won.planet) + " is not in the player record (it has " +
                           std::to_string(user.planetDTO.size()) + ")"};
  if (profile::levelAt(user, won.planet, won.level) == nullptr)
    return platform::Error{"level " + std::to_string(won.level) + " of planet " + std::to_string(won.planet) +
                           " is not in the player record"};

  WinRecord out;
  out.user = user;
  profile::Planets& planet = *profile::planetAt(out.user, won.planet);
  profile::LevelDTO& entry = *profile::levelAt(out.user, won.planet, won.level);

  // The latest result replaces the stars, even when they were more.
  entry.cantStar = board::starsFor(won.leftMovesCount, won.totMoves);
  // The best score is kept.
  const std::int32_t candidate = board::levelScore(won.planet, won.level, won.leftMovesCount);
  if (entry.score < candidate) entry.score = candidate;
  out.user.points = board::add32(out.user.points, won.point);

  if (won.level == kLastLevel) {
    planet.hasFinished = true;
    out.finishedPlanet = true;
  } else if (static_cast<std::int64_t>(planet.levelDTOs.size()) - 1 < static_cast<std::int64_t>(won.level) + 1) {
    // The won level is the last one reached: the next one opens.
    profile::LevelDTO next;
    next.levelNumber = won.level + 1;
    planet.levelDTOs.push_back(next);
    out.unlockedNext = true;
  }
  // The life spent on starting the level comes back, up to the five: a level opened some other way
  // (or a damaged count) must not lift the lives above them.
  out.user.lifes = profile::lives::regained(out.user.lifes);

  const profile::LevelDTO& stored = *profile::levelAt(out.user, won.planet, won.level);
  out.cantStar = stored.cantStar;
  out.score = stored.score;
  out.points = out.user.points;
  return out;
}

}  // namespace level
