// Levels finished in par: kept beside the player record, under a key of their own.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/store/store.h"

namespace profile {

// The text of "levelsInPar": "planet.level" for each level the player has finished in par moves,
// comma separated, in increasing order ("0.1,0.4,2.7"). A piece that is not of that form is kept
// as it stands when the text is written again, so nothing of a text this build cannot read is lost.
struct ParMarks {
  std::set<std::pair<std::int32_t, std::int32_t>> levels;  // (planet, level)
  std::string unread;                                      // the pieces that were not understood

  static ParMarks parse(std::string_view text);
  std::string text() const;
  bool has(std::int32_t planet, std::int32_t level) const { return levels.count({planet, level}) > 0; }
};

ParMarks readParMarks(const platform::KeyValueStore& store);
// Adds the level and writes the key (nothing when it is already there). False when the store
// refused the write.
bool markLevelInPar(platform::KeyValueStore& store, std::int32_t planet, std::int32_t level);

}  // namespace profile
