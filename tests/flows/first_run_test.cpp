// The first player record made by the play button, and the intro that plays once.
#include <string>

#include "flows/flow_fixture.h"
#include "flows/records.h"
#include "platform/guid_form.h"
#include "profile/user.h"

namespace {

using flowtest::Flow;

// What the stored text holds after the id, starting with the quote that closes it. The comparison
// is on exact text, so key order and spacing count as much as the values: five lives, one planet,
// one unfinished level.
const std::string kFirstRecordTail =
    R"(","lifes":5,"name":"","lastName":"","points":0,"patternPlanet":0,"email":"","planetDTO":[{"planetNumber":0,)"
    R"("levelDTOs":[{"score":0,"levelNumber":0,"cantStar":0}],"hasFinished":false}],"pictureURL":""})";

// The stored text with its id cut out, and the id.
std::pair<std::string, std::string> splitId(const std::string& text) {
  const std::string head = R"({"id":")";
  // rfind from position 0 is a prefix test. The head has 7 characters, so the id fills positions 7
  // to 42 and a shorter text than 43 is handed back whole with an empty id, which also keeps
  // substr in range.
  if (text.rfind(head, 0) != 0 || text.size() < head.size() + 36) return {text, ""};
  return {head + text.substr(head.size() + 36), text.substr(head.size(), 36)};
}

TEST(FirstRecord, FreshStoreGetsTheFirstRecordWithANewId) {
  Flow f;
  f.launch();
  const auto [rest, id] = splitId(f.store().getText("user", ""));
  EXPECT_EQ(rest, R"({"id":")" + kFirstRecordTail);
  EXPECT_TRUE(testing_support::isGuidV4(id)) << id;

  // Both flows run on the default seed but on stores of their own, so an id drawn from the seed
  // alone would repeat here.
  Flow other;
  other.launch();
  EXPECT_NE(splitId(other.store().getText("user", "")).second, id) << "every new record has its own id";
}

// Only the upper-case word counts as absent; "none" is among the contents that ExistingRecord
// expects to survive.
TEST(FirstRecord, StoredNoneCountsAsAbsent) {
  Flow f;
  f.store().setText("user", "NONE");
  f.launch();
  EXPECT_EQ(splitId(f.store().getText("user", "")).first, R"({"id":")" + kFirstRecordTail);
}

class ExistingRecord : public ::testing::TestWithParam<std::string> {};

// Whatever is stored, a later play button leaves it byte for byte as it was.
TEST_P(ExistingRecord, PlayButtonLeavesItAlone) {
  Flow f;
  f.store().setText("user", GetParam());
  f.launch();
  f.frames(2);
  f.load("Menu");
  // The fallback matches none of the stored contents, so a record deleted on the way fails too.
  EXPECT_EQ(f.store().getText("user", "<absent>"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Contents, ExistingRecord,
                         ::testing::Values(profile::toJson(flowtest::recordWith(2, {3, 1, 0}, false, 3)),
                                           std::string(""), std::string("{not a record"), std::string("none"),
                                           std::string(R"({"lifes":"five"})")));

TEST(FirstRecord, SecondVisitToTheMenuKeepsTheFirstRecord) {
  Flow f;
  f.launch();
  const std::string first = f.store().getText("user", "");
  f.load("SelectLevel");
  f.load("Menu");
  // The store file is closed and reopened, so the last read shows what was really saved. A record
  // made anew would differ at least in its id.
  f.relaunch();
  f.launch();
  EXPECT_EQ(f.store().getText("user", ""), first);
}

TEST(Intro, PlaysOnceThenPlayGoesStraightToTheMap) {
  Flow f;
  f.launch();
  ASSERT_TRUE(f.tap("playScript"));
  ASSERT_EQ(f.scene(), "Intro");
  // The landing takes 3.0 s and the sound 2.8 s, so the intro ends at 5.8 s. This stops at 5.7 s,
  // and the 0.2 s further down crosses the end.
  f.run(3.0 + 2.8 - 0.1);
  EXPECT_EQ(f.scene(), "Intro");
  EXPECT_EQ(f.store().getInt("HasIntro", 0), 0) << "stored only at the very end";
  EXPECT_EQ(f.timesPlayed("intro"), 1) << "the sound starts when the landing ends";
  f.run(0.2);
  ASSERT_EQ(f.scene(), "SelectLevel");
  EXPECT_EQ(f.store().getInt("HasIntro", 0), 1);

  f.load("Menu");
  ASSERT_TRUE(f.tap("playScript"));
  EXPECT_EQ(f.scene(), "SelectLevel");
}

TEST(Intro, SoundStartsWhenTheAnimationEnds) {
  Flow f;
  f.launch();
  ASSERT_TRUE(f.tap("playScript"));
  // 2.9 s and then 3.1 s lie on either side of the landing's end at 3.0 s.
  f.run(2.9);
  EXPECT_EQ(f.timesPlayed("intro"), 0);
  f.run(0.2);
  EXPECT_EQ(f.timesPlayed("intro"), 1);
}

TEST(Intro, LeavingDuringTheIntroShowsItAgain) {
  Flow f;
  f.launch();
  ASSERT_TRUE(f.tap("playScript"));
  ASSERT_EQ(f.scene(), "Intro");
  // 4.0 s falls between the start of the sound and the end at 5.8 s, so the intro is under way but
  // HasIntro is not yet written.
  f.run(4.0);
  f.relaunch();
  f.launch();
  EXPECT_EQ(f.store().getInt("HasIntro", 0), 0);
  ASSERT_TRUE(f.tap("playScript"));
  EXPECT_EQ(f.scene(), "Intro");
  f.run(6.0);
  EXPECT_EQ(f.scene(), "SelectLevel");
  EXPECT_EQ(f.store().getInt("HasIntro", 0), 1);
}

}  // namespace
