// The record under "user" in a real store: absent, unreadable, whole replacement; the key table.
#include "profile/record_store.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"
#include "profile/keys.h"

namespace profile {
namespace {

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

  store->setText(keys::kUser, "");
  EXPECT_EQ(loadUser(*store).state, RecordState::Absent);

  store->setInt(keys::kUser, 5);
  EXPECT_EQ(loadUser(*store).state, RecordState::Absent) << "an integer under \"user\" is no text";

  store->setText(keys::kUser, R"({"lifes":"5"})");
  const LoadedUser unreadable = loadUser(*store);
  EXPECT_EQ(unreadable.state, RecordState::Unreadable);
  EXPECT_NE(unreadable.error.find("lifes"), std::string::npos) << unreadable.error;
  EXPECT_EQ(unreadable.user, User{}) << "nothing half-read is handed on";

  const User first = firstRecord("0b7e6a42-6f0b-4c8e-9d3a-2f1c5e7a9b10");
  ASSERT_TRUE(storeUser(*store, first));
  const LoadedUser loaded = loadUser(*store);
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  EXPECT_EQ(loaded.user, first);
  EXPECT_EQ(store->getText(keys::kUser, ""), toJson(first));
}

TEST_F(RecordStoreTest, AnOlderCopyReplacesANewerStoreWhole) {
  ASSERT_TRUE(storeUser(*store, firstRecord("id")));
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
    std::string_view key;
    std::int32_t fallback;
    std::int32_t expected;
  };
  for (const Case& c : {
           Case{keys::kCurrentPlanetPattern, keys::kCurrentPlanetPatternDefault, 0},
           Case{keys::kCurrentLevel, keys::kCurrentLevelDefault, 0},
           Case{keys::kHasTutorial, keys::kHasTutorialDefault, 0},
           Case{keys::kSoundOn, keys::kSoundOnDefault, 1},
           Case{keys::kHasIntro, keys::kHasIntroDefault, 0},
       }) {
    EXPECT_EQ(store->getInt(c.key, c.fallback), c.expected) << c.key;
  }
  EXPECT_EQ(store->getText(keys::kLastLifeUsed, keys::kLastLifeUsedDefault), "");
  EXPECT_EQ(store->getText(keys::kUser, keys::kUserExistenceDefault), "NONE");
  EXPECT_EQ(keys::kSoundOn, "SoundOn");
  EXPECT_EQ(keys::kHasIntro, "HasIntro");
  EXPECT_EQ(keys::kHasTutorial, "hasTutorial");
}

TEST(RecordIndex, OutOfRangeIndicesGiveNothing) {
  User user = firstRecord("id");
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
