// The player record (User, Planets, LevelDTO) and its stored JSON text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace profile {

// The progress on one level of a planet.
struct LevelDTO {
  std::int32_t score = 0;        // best score reached; 0 until the level is won
  std::int32_t levelNumber = 0;  // equal to the entry's position in levelDTOs
  std::int32_t cantStar = 0;     // stars of the latest win, 1..3; 0 while not yet won
  friend bool operator==(const LevelDTO&, const LevelDTO&) = default;
};

// The progress on one planet.
struct Planets {
  std::int32_t planetNumber = 0;  // equal to the entry's position in planetDTO
  std::vector<LevelDTO> levelDTOs;
  bool hasFinished = false;  // true once the planet's tenth level has been won
  friend bool operator==(const Planets&, const Planets&) = default;
};

// The player record. The declaration order is the order of the keys in the JSON text.
struct User {
  std::string id;
  std::int32_t lifes = 0;
  std::string name;
  std::string lastName;
  std::int32_t points = 0;
  std::int32_t patternPlanet = 0;  // always 0, but kept and written with the rest
  std::string email;
  std::vector<Planets> planetDTO;
  std::string pictureURL;

  // "name, email, ", trailing comma and blank included.
  std::string ToString() const;
  friend bool operator==(const User&, const User&) = default;
};

// The one-line JSON text: every field, keys in declaration order, no blanks. Bytes of a text that
// are not valid UTF-8 are written as U+FFFD, so the result is always valid JSON.
std::string toJson(const User& user);

// Reads a record text. Keys may come in any order, a missing key leaves its default, an unknown
// key is ignored. Not JSON, a value of the wrong kind, or an integer outside 32 bits gives an
// Error naming the problem. An empty text is no record at all: see isNoRecordText.
platform::Result<User> parseUser(std::string_view text);

// True for the text that means "no record" (the empty text); parseUser reports it as an Error.
bool isNoRecordText(std::string_view text);

// The record made when none is stored: 5 lives and level 0 of planet 0 unlocked.
User firstRecord(std::string id);

}  // namespace profile
