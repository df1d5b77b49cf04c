// The player record in the local store: one whole JSON text under "user", read and replaced whole.
#include "profile/record_store.h"

#include <cstddef>

#include "profile/keys.h"

namespace profile {

LoadedUser loadUser(const platform::KeyValueStore& store) {
  LoadedUser loaded;
  // A value that is there but not a text (a BLOB, a number, NULL) is a damaged record, not a
  // missing one: it must never be taken for "no record" and written over.
  const platform::StoredKind kind = store.kindOf(keys::kUser.name);
  if (kind == platform::StoredKind::None) return loaded;
  if (kind != platform::StoredKind::Text) {
    loaded.state = RecordState::Unreadable;
    loaded.error = "record: the stored value is not a text";
    return loaded;
  }
  const std::string text = store.get(keys::kUser);
  if (isNoRecordText(text)) return loaded;
  auto parsed = parseUser(text);
  if (!parsed) {
    loaded.state = RecordState::Unreadable;
    loaded.error = parsed.error();
    return loaded;
  }
  loaded.state = RecordState::Ok;
  loaded.user = std::move(parsed).value();
  return loaded;
}

bool storeUser(platform::KeyValueStore& store, const User& user) { return store.set(keys::kUser, toJson(user)); }

const Planets* planetAt(const User& user, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= user.planetDTO.size()) return nullptr;
  return &user.planetDTO[static_cast<std::size_t>(index)];
}

Planets* planetAt(User& user, int index) {
  return const_cast<Planets*>(planetAt(static_cast<const User&>(user), index));
}

const LevelDTO* levelAt(const User& user, int planet, int level) {
  const Planets* found = planetAt(user, planet);
  if (found == nullptr || level < 0 || static_cast<std::size_t>(level) >= found->levelDTOs.size()) {
    return nullptr;
  }
  return &found->levelDTOs[static_cast<std::size_t>(level)];
}

LevelDTO* levelAt(User& user, int planet, int level) {
  return const_cast<LevelDTO*>(levelAt(static_cast<const User&>(user), planet, level));
}

}  // namespace profile
