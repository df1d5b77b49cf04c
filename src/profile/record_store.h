// Loading and storing the player record under "user", and checked access to its planets and levels.
#pragma once

#include <string>

#include "platform/store/store.h"
#include "profile/user.h"

namespace profile {

enum class RecordState {
  Absent,      // "user" never written, or empty: there is no record
  Unreadable,  // a value is stored but is not a record (not a text, or not one of a record); `error` says why
  Ok,
};

// A component's own copy of the record, as loaded.
struct LoadedUser {
  RecordState state = RecordState::Absent;
  User user;          // the record when state is Ok, else a default User
  std::string error;  // why the text was unreadable
  bool ok() const { return state == RecordState::Ok; }
};

LoadedUser loadUser(const platform::KeyValueStore& store);

// Replaces the stored record with the whole of `user`; false when the store could not write.
bool storeUser(platform::KeyValueStore& store, const User& user);

// The planet or level at an index read from the store, or nullptr when the index lies outside the
// record's lists (negative included): a record brought in by sign-in may be shorter.
Planets* planetAt(User& user, int index);
const Planets* planetAt(const User& user, int index);
LevelDTO* levelAt(User& user, int planet, int level);
const LevelDTO* levelAt(const User& user, int planet, int level);

}  // namespace profile
