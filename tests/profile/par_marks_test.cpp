// The levels finished in par: their text under "levelsInPar", read and written beside the record.
#include "profile/par_marks.h"

#include <gtest/gtest.h>

#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"
#include "profile/keys.h"

namespace profile {
namespace {

TEST(ParMarks, TextsReadAndWrittenAgain) {
  struct Case {
    const char* text;
    std::set<std::pair<std::int32_t, std::int32_t>> levels;
    const char* written;  // what writing the parsed marks gives back
  };
  const Case cases[] = {
      {"", {}, ""},
      {"0.1", {{0, 1}}, "0.1"},
      {"2.7,0.4,0.1", {{0, 1}, {0, 4}, {2, 7}}, "0.1,0.4,2.7"},
      {"0.1,0.1,,", {{0, 1}}, "0.1"},
      // What cannot be read is kept as it stands, after the levels.
      {"3.x,1.2,-1.0,junk", {{1, 2}}, "1.2,3.x,-1.0,junk"},
      {"1.2.3,4", {}, "1.2.3,4"},
  };
  for (const Case& c : cases) {
    const ParMarks marks = ParMarks::parse(c.text);
    EXPECT_EQ(marks.levels, c.levels) << c.text;
    EXPECT_EQ(marks.text(), c.written) << c.text;
  }
}

TEST(ParMarks, AMarkIsAddedOnceAndTheRecordIsNotTouched) {
  testing_support::TempDir dir;
  platform::Log log;
  log.toStderr(false);
  auto opened = platform::SqliteStore::open(dir.file("store.db"), log);
  ASSERT_TRUE(opened.ok()) << opened.error();
  auto store = std::move(opened).value();
  const std::string record = R"({"id":"x","lifes":5,"points":0,"planetDTO":[]})";
  store->set(keys::kUser, record);
  store->set(keys::kLevelsInPar, "odd");

  EXPECT_FALSE(readParMarks(*store).has(0, 3));
  ASSERT_TRUE(markLevelInPar(*store, 0, 3));
  ASSERT_TRUE(markLevelInPar(*store, 0, 3));
  ASSERT_TRUE(markLevelInPar(*store, 1, 0));
  EXPECT_TRUE(readParMarks(*store).has(0, 3));
  EXPECT_TRUE(readParMarks(*store).has(1, 0));
  EXPECT_FALSE(readParMarks(*store).has(3, 0));
  EXPECT_EQ(store->get(keys::kLevelsInPar), "0.3,1.0,odd");
  EXPECT_EQ(store->get(keys::kUser), record);
}

}  // namespace
}  // namespace profile
