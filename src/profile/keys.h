// Every key the game keeps in the local store, with the default a reader gets before it is written.
#pragma once

#include <cstdint>
#include <string_view>

namespace profile::keys {

// Text: the player record's JSON text. Absent until the first record is made.
inline constexpr std::string_view kUser = "user";
inline constexpr std::string_view kUserDefault = "";
// The default the play button reads "user" with, only to test whether a record exists.
inline constexpr std::string_view kUserExistenceDefault = "NONE";

// Integer: index of the current planet in planetDTO; never decreases.
inline constexpr std::string_view kCurrentPlanetPattern = "currentPlanetPattern";
inline constexpr std::int32_t kCurrentPlanetPatternDefault = 0;

// Integer: index of the level being played on the current planet, 0..9.
inline constexpr std::string_view kCurrentLevel = "currentLevel";
inline constexpr std::int32_t kCurrentLevelDefault = 0;

// Text: the local time from which the next life is counted, in platform::formatLocalTime's form.
inline constexpr std::string_view kLastLifeUsed = "lastLifeUsed";
inline constexpr std::string_view kLastLifeUsedDefault = "";

// Integer: 1 once the tutorial has been completed.
inline constexpr std::string_view kHasTutorial = "hasTutorial";
inline constexpr std::int32_t kHasTutorialDefault = 0;

// Integer: background music on when 1.
inline constexpr std::string_view kSoundOn = "SoundOn";
inline constexpr std::int32_t kSoundOnDefault = 1;

// Integer: 1 once the intro has been seen to its end.
inline constexpr std::string_view kHasIntro = "HasIntro";
inline constexpr std::int32_t kHasIntroDefault = 0;

}  // namespace profile::keys
