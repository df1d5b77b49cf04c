// The record under "user" in a real store: absent, unreadable, whole replacement; the key table.
#include "profile/record_store.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"
#include "profile/keys.h"

namespace profile {
namespace {

// Runs record loading and saving against a SqliteStore in a temporary directory. SetUp opens a new
// store for each fixture test, which then writes raw values or whole records under the keys and
// reads them back through loadUser or get. That way both the stored text and the parsed record are
// checked. The index test needs no store and works on a User in memory. The directory is declared
// before the store, so the store is destroyed first and the directory after it.
class RecordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.toStderr(false);
    auto opened = platform::SqliteStore::open(dir.file("store.db"), log);
    ASSERT_TRUE(opened.ok()) << opened.error();
    store = std::move(opened).value();
  }

  testing_support::TempDir dir;
  platform::Log log;
  std::unique_ptr<platform::SqliteStore> store;
};

TEST_F(RecordStoreTest, TellsAbsentUnreadableAndOkApart) {
  EXPECT_EQ(loadUser(*store).state, RecordState::Absent);

  // An empty text counts as absent, because that is also what get returns for this key before any
  // write.
  store->set(keys::kUser, "");
  EXPECT_EQ(loadUser(*store).state, RecordState::Absent);

  // A value that is there but no text is a damaged record, never taken for a missing one.
  store->setInt(keys::kUser.name, 5);
  EXPECT_EQ(loadUser(*store).state, RecordState::Unreadable) << "an integer under \"user\" is no text";
  EXPECT_NE(loadUser(*store).error.find("not a text"), std::string::npos) << loadUser(*store).error;

  // The text is valid JSON, but the number is quoted, so the refusal comes from the field's type
  // and the message has to name the field.
  store->set(keys::kUser, R"({"lifes":"5"})");
  const LoadedUser unreadable = loadUser(*store);
  EXPECT_EQ(unreadable.state, RecordState::Unreadable);
  EXPECT_NE(unreadable.error.find("lifes"), std::string::npos) << unreadable.error;
  EXPECT_EQ(unreadable.user, User{}) << "nothing half-read is handed on";

  const User first = firstRecord("0b7e6a42-6f0b-4c8e-9d3a-2f1c5e7a9b10");
  ASSERT_TRUE(storeUser(*store, first));
  const LoadedUser loaded = loadUser(*store);
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  EXPECT_EQ(loaded.user, first);
  // The raw text is compared too, which ties storeUser to the exact output of toJson.
  EXPECT_EQ(store->get(keys::kUser), toJson(first));
}

TEST_F(RecordStoreTest, AnOlderCopyReplacesANewerStoreWhole) {
  ASSERT_TRUE(storeUser(*store, firstRecord("id")));
  // Both copies start from the same stored record. If storing merged fields, the 4 lifes, the name
  // and the second level of newer would survive the last write and the comparison with older would
  // fail.
  User older = loadUser(*store).user;
  User newer = loadUser(*store).user;
  newer.lifes = 4;
  newer.name = "Ana";
  newer.planetDTO[0].levelDTOs.push_back(LevelDTO{0, 1, 0});
  ASSERT_TRUE(storeUser(*store, newer));
  older.points = 30;
  ASSERT_TRUE(storeUser(*store, older));
  EXPECT_EQ(loadUser(*store).user, older);
}

TEST_F(RecordStoreTest, KeysReadTheirDefaultsBeforeAnyWrite) {
  struct Case {
    platform::Key<std::int32_t> key;
    std::string_view name;
    std::int32_t expected;
  };
  for (const Case& c : {
           Case{keys::kCurrentPlanetPattern, "currentPlanetPattern", 0},
           Case{keys::kCurrentLevel, "currentLevel", 0},
           Case{keys::kHasTutorial, "hasTutorial", 0},
           Case{keys::kSoundOn, "SoundOn", 1},
           Case{keys::kHasIntro, "HasIntro", 0},
       }) {
    EXPECT_EQ(c.key.name, c.name);
    EXPECT_EQ(store->get(c.key), c.expected) << c.name;
  }
  EXPECT_EQ(keys::kLastLifeUsed.name, "lastLifeUsed");
  EXPECT_EQ(store->get(keys::kLastLifeUsed), "");
  EXPECT_EQ(keys::kUser.name, "user");
  EXPECT_EQ(store->get(keys::kUser), "");
  EXPECT_EQ(keys::kUserExistence.name, "user") << "the existence test reads the record's own key";
  // The default belongs to the key object and not to its name: two keys named "user" give "" and
  // "NONE" on the same empty store.
  EXPECT_EQ(store->get(keys::kUserExistence), "NONE");
}

TEST(RecordIndex, OutOfRangeIndicesGiveNothing) {
  User user = firstRecord("id");
  // Planet 0 has one level and planet 1 has two, so 1/1 is the last valid pair, 1/2 is one level
  // too far and 2/0 one planet too far.
  user.planetDTO.push_back(Planets{1, {LevelDTO{0, 0, 0}, LevelDTO{0, 1, 0}}, false});
  struct Case {
    int planet;
    int level;
    bool found;
  };
  for (const Case& c : {
           Case{0, 0, true},
           Case{1, 1, true},
           Case{1, 2, false},
           Case{2, 0, false},
           Case{-1, 0, false},
           Case{0, -1, false},
           Case{INT_MIN, 0, false},
           Case{0, INT_MAX, false},
       }) {
    LevelDTO* level = levelAt(user, c.planet, c.level);
    EXPECT_EQ(level != nullptr, c.found) << c.planet << "/" << c.level;
    if (level != nullptr) {
      // The addresses must match: the result points into the record itself, so it stays valid only
      // until the vectors are changed in size.
      EXPECT_EQ(level, &user.planetDTO[c.planet].levelDTOs[c.level]);
    }
  }
  EXPECT_EQ(planetAt(user, 1), &user.planetDTO[1]);
  EXPECT_EQ(planetAt(user, 2), nullptr);
  EXPECT_EQ(planetAt(user, -1), nullptr);
  const User& constant = user;
  EXPECT_EQ(levelAt(constant, 1, 0), &user.planetDTO[1].levelDTOs[0]);
}

}  // namespace
}  // namespace profile
