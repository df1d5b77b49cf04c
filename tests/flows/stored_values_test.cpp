// Stored values not taken at face value: a "user" of another kind, lives outside 0..5, huge
// indexes, a record that already holds the next planet, and a tap that reads the record afresh.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>

#include "flows/flow_fixture.h"
#include "flows/level_flow.h"
#include "flows/records.h"
#include "platform/clock.h"
#include "profile/user.h"

namespace {

using flowtest::Flow;
using flowtest::keySnapshot;
using flowtest::recordWith;

// Runs SQL on the store's file as another program would; returns the first column of the first row.
std::string raw(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(s, 0);
      out = text ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

void openMap(Flow& f, const profile::User& u, int planet = 0) {
  f.store().setText("lastLifeUsed", platform::formatLocalTime(f.clock().now().plusSeconds(-20 * 60)));
  f.store().setText("user", profile::toJson(u));
  f.store().setInt("currentPlanetPattern", planet);
  f.load("SelectLevel");
  f.frame();
}

// A "user" that is there but not a text is a damaged record: the play button keeps it, the map
// says it cannot be read, and it is still there, unchanged, afterwards.
TEST(StoredValues, AUserOfAnotherKindIsKeptAndTheMapSaysSo) {
  for (const char* value : {"x'7b226c69666573223a357d'", "319", "NULL", "2.5"}) {
    SCOPED_TRACE(value);
    Flow f;
    f.store().setInt("HasIntro", 1);
    raw(f.storePath(), std::string("INSERT INTO kv VALUES('user', ") + value + ")");
    const std::string stored = raw(f.storePath(), "SELECT quote(value) FROM kv WHERE key = 'user'");
    f.launch();
    ASSERT_TRUE(f.tap("playScript"));
    EXPECT_EQ(f.scene(), "SelectLevel");
    f.frame();
    EXPECT_TRUE(f.shown("recordProblem"));
    EXPECT_EQ(raw(f.storePath(), "SELECT quote(value) FROM kv WHERE key = 'user'"), stored);
  }
}

// Lives outside 0..5 from a damaged record: shown within them, and spent from within them.
TEST(StoredValues, LivesAreShownAndSpentWithinZeroToFive) {
  const struct {
    int stored, shown, afterTap;  // afterTap -1: the out-of-lives panel, nothing stored
  } cases[] = {{-2, 0, -1}, {0, 0, -1}, {9, 5, 4}, {INT_MAX, 5, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Flow f;
    openMap(f, recordWith(c.stored, {0}));
    EXPECT_EQ(f.find("livesText")->text(), std::to_string(c.shown));
    const std::string before = keySnapshot(f.store());
    ASSERT_TRUE(f.tap("ManageLevelView0"));
    if (c.afterTap < 0) {
      EXPECT_TRUE(f.shown("moreLifes"));
      EXPECT_EQ(keySnapshot(f.store()), before);
    } else {
      EXPECT_EQ(f.scene(), "Game");
      EXPECT_EQ(profile::parseUser(f.store().getText("user", ""))->lifes, c.afterTap);
    }
  }
}

// A level played from the game scene straight away spent no life: the win gives none beyond five.
TEST(StoredValues, AWinWithFullLivesKeepsFive) {
  leveltest::LevelFlow f;
  f.prepare(recordWith(5, {0}));
  auto& gm = f.startLevel();
  f.useOneTurnPatterns({5, 5, 5, 5, 5});
  for (int k = 0; k < 5; ++k) f.solveAndGoOn();
  ASSERT_TRUE(f.runUntil([&] { return gm.levelEnded(); }, 10));
  EXPECT_EQ(f.storedUser().lifes, 5);
}

// The largest planet index the store can hold: the map names it without overflowing and says
// the record has no such planet.
TEST(StoredValues, TheLargestPlanetIndexIsShownWithoutOverflow) {
  Flow f;
  openMap(f, recordWith(5, {0}), INT_MAX);
  EXPECT_EQ(f.find("planetTitle")->text(), "Planet 2147483648");
  EXPECT_TRUE(f.shown("recordProblem"));
}

// A record that already holds the planet after the current one (a cloud record can): the button
// moves on to it instead of adding a second entry for it.
TEST(StoredValues, TheNextPlanetIsTakenFromTheRecordWhenItIsThere) {
  Flow f;
  profile::User u = recordWith(5, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, true, 3);
  u.planetDTO[1].levelDTOs = {{120, 0, 2}, {0, 1, 0}};
  u.planetDTO[1].hasFinished = false;
  u.planetDTO[0].hasFinished = true;
  openMap(f, u, 0);
  ASSERT_TRUE(f.tap("NextPlanet"));
  EXPECT_EQ(f.scene(), "Progress");
  EXPECT_EQ(f.store().getInt("currentPlanetPattern", -1), 1);
  EXPECT_EQ(f.store().getText("user", ""), profile::toJson(u)) << "no planet added: the record already had it";

  // At the end of the list a planet is added as before.
  Flow g;
  openMap(g, u, 2);
  ASSERT_TRUE(g.tap("NextPlanet"));
  EXPECT_EQ(profile::parseUser(g.store().getText("user", ""))->planetDTO.size(), 4u);
}

// The next-planet tap stores the record as it is stored at the tap, not the copy it read when
// the map opened: a life regained meanwhile is kept.
TEST(StoredValues, TheNextPlanetTapReadsTheStoredRecordAgain) {
  Flow f;
  const profile::User opened = recordWith(3, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, true);
  openMap(f, opened);
  profile::User regained = opened;
  regained.lifes = 4;
  regained.points = 777;
  f.store().setText("user", profile::toJson(regained));
  ASSERT_TRUE(f.tap("NextPlanet"));
  const profile::User stored = *profile::parseUser(f.store().getText("user", ""));
  EXPECT_EQ(stored.lifes, 4);
  EXPECT_EQ(stored.points, 777);
  EXPECT_EQ(stored.planetDTO.size(), 2u);
}

// A damaged record is logged by the parser's message and byte offset, never by what it says.
TEST(StoredValues, TheLogNeverQuotesADamagedRecord) {
  Flow f;
  f.store().setText("user", R"({"email":"ana.secret@example.com","lifes":5,"token":"tok-7731)");
  f.load("SelectLevel");
  f.run(1.5);
  f.load("Game");
  f.run(1.5);
  bool named = false;
  for (const std::string& line : f.log().lines()) {
    EXPECT_EQ(line.find("ana.secret"), std::string::npos) << line;
    EXPECT_EQ(line.find("tok-7731"), std::string::npos) << line;
    named = named || line.find("at byte") != std::string::npos;
  }
  EXPECT_TRUE(named) << "the log says where the record broke";
}

}  // namespace
