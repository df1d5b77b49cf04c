// The scores and achievement progress a won level earns, kept in the store until the game services
// have taken them: a post that cannot be made now (services off, not signed in, a failed call)
// waits under "gamesOutbox" and is sent when the services are back; a post the services took is
// taken out, and one on its way is never sent again beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/store/store.h"
#include "profile/user.h"

namespace services {

struct GamesPost {
  enum class Kind { Score, Achievement };
  Kind kind = Kind::Score;
  std::string id;          // the leaderboard or the achievement
  std::int64_t score = 0;  // a score's points
  double percent = 0;      // an achievement's progress; 100 unlocks it
  std::uint64_t serial = 0;

  bool operator==(const GamesPost&) const = default;
};

// What winning level `level` of planet `planet` earns, from the record before and after the win:
// the player's total points on the leaderboard every time, and, the first time one of the first
// planet's first three levels is won, the achievements: "Level 1 reached" with the first level,
// "Level 3 reached" a third of the way with each of the three.
std::vector<GamesPost> postsForWin(const profile::User& before, const profile::User& after, std::int32_t planet,
                                   std::int32_t level);

namespace outbox {

// The posts waiting in `store`, oldest first (none when the key is absent or cannot be read).
std::vector<GamesPost> waiting(const platform::KeyValueStore& store);
// Adds `posts` behind those waiting, each with a serial of its own. A score replaces the waiting
// scores of its leaderboard that are not on their way and not higher, which it would only beat.
// False (with a log line) when the store refused the write or holds text that is no outbox.
bool add(platform::KeyValueStore& store, const std::vector<GamesPost>& posts, platform::Log& log);
// Sends every waiting post that is not already on its way, when the player is signed in to the
// game services; each one the services took leaves the store.
void send(platform::KeyValueStore& store);
// Serials of the posts sent and not yet answered.
std::vector<std::uint64_t> onTheirWay();

}  // namespace outbox

}  // namespace services
