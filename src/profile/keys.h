// Every key the game keeps in the local store, each with its kind and the default a reader gets before it is written.
#pragma once

#include <cstdint>
#include <string>

#include "platform/store/key.h"

namespace profile::keys {

using platform::Key;

// Text: the player record's JSON text. Absent until the first record is made.
inline constexpr Key<std::string> kUser{"user", ""};
// "user" as the play button reads it, only to test whether a record exists: "NONE" stands for none.
inline constexpr Key<std::string> kUserExistence = kUser.withDefault("NONE");

// Integer: index of the current planet in planetDTO; never decreases.
inline constexpr Key<std::int32_t> kCurrentPlanetPattern{"currentPlanetPattern", 0};

// Integer: index of the level being played on the current planet, 0..9.
inline constexpr Key<std::int32_t> kCurrentLevel{"currentLevel", 0};

// Text: the local time from which the next life is counted, in platform::formatLocalTime's form.
inline constexpr Key<std::string> kLastLifeUsed{"lastLifeUsed", ""};

// Integer: 1 once the tutorial has been completed.
inline constexpr Key<std::int32_t> kHasTutorial{"hasTutorial", 0};

// Integer: background music on when 1.
inline constexpr Key<std::int32_t> kSoundOn{"SoundOn", 1};

// Integer: 1 once the intro has been seen to its end.
inline constexpr Key<std::int32_t> kHasIntro{"HasIntro", 0};

// Text: the scores and achievement progress won while the game services could not take them, as
// JSON ({"next": N, "posts": [...]}), sent when the services are back. Absent when none wait.
inline constexpr Key<std::string> kGamesOutbox{"gamesOutbox", ""};

// Text: the levels finished in par moves, "planet.level" comma separated (profile/par_marks.h).
// Absent until the first; the player record knows nothing of it.
inline constexpr Key<std::string> kLevelsInPar{"levelsInPar", ""};

}  // namespace profile::keys
