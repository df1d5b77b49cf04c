// What the profile step makes of each cloud answer, and of a local record it cannot read: a table.
#include <gtest/gtest.h>

#include "profile/record_store.h"
#include "sign_in_fixture.h"

namespace {

using onlinetest::kPicture;
using onlinetest::kProfile;
using onlinetest::SignInFlow;

// Plays a whole sign-in for each row of a table and checks what is left in the local record and on
// the screen. The fixture holds back every web request until the test answers it, so each row
// reaches the cloud query in the same state and differs only in the stored text and the cloud's
// body. Three outcomes are possible: the cloud's record replaces the local one, the local one is
// kept under the new id, or nothing is written.
TEST(CloudAnswers, EachAnswerIsTakenOverMergedOrLeftAsThePartSays) {
  const std::string local = profile::toJson(profile::firstRecord("local"));
  // Two lifes and the name Byron differ from the five lifes and the Lovelace of the other sources,
  // so the result shows which one won.
  const std::string cloudRecord = R"({"id":"42","lifes":2,"name":"Ada","lastName":"Byron"})";
  enum class Outcome { TakenOver, Merged, NothingStored };
  struct Case {
    const char* what;
    std::string stored;  // "user" before
    // A usable entry is a JSON string that itself holds the text of a record, hence the dump() of
    // a string in the table.
    std::string answer;  // the cloud's body for /users/42.json
    Outcome outcome;
  } cases[] = {
      {"no entry", local, "null", Outcome::Merged},
      {"an entry holding a lone apostrophe counts as none", local, R"("'")", Outcome::Merged},
      {"an entry", local, nlohmann::json(cloudRecord).dump(), Outcome::TakenOver},
      {"an entry that is no record text", local, R"("{\"lifes\": ")", Outcome::NothingStored},
      {"an entry that is an object, not a text", local, R"({"lifes": 2})", Outcome::NothingStored},
      {"a local record that cannot be read is never replaced", "not a record", "null", Outcome::NothingStored},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SignInFlow f;
    f.configure();
    // Stored before the scene is loaded, so the screen starts with this record.
    f.store().setText("user", c.stored);
    f.load("SignUp");
    f.frame();
    ASSERT_TRUE(f.signInUpToTheQueries());
    ASSERT_TRUE(f.web().answer("me/picture", 200, kPicture));
    ASSERT_TRUE(f.web().answer("me?fields", 200, kProfile));
    // The cloud is asked in a later step, so frames run until that request is waiting; answering
    // earlier would find nothing to match.
    ASSERT_TRUE(f.pump([&] { return f.web().find("/cloud/users/42.json") != nullptr; }));
    ASSERT_TRUE(f.web().answer("/cloud/users/42.json", 200, c.answer));
    f.frames(4);
    const std::string after = f.store().getText("user", "");
    switch (c.outcome) {
      case Outcome::TakenOver:
        // The cloud's text is stored exactly as it came, not written out anew.
        EXPECT_EQ(after, cloudRecord);
        EXPECT_EQ(f.find("name")->label->text, "Welcome, Byron!");
        break;
      case Outcome::Merged: {
        // Parsed first, because only the fields count here and not how the text is laid out.
        auto merged = profile::parseUser(after);
        ASSERT_TRUE(merged.ok()) << after;
        EXPECT_EQ(merged->id, "42");
        EXPECT_EQ(merged->lifes, 5);
        EXPECT_TRUE(f.shown("loggedPanel"));
        break;
      }
      case Outcome::NothingStored:
        // Even an unreadable local record must survive to the last byte, and the sign-in button is
        // offered again.
        EXPECT_EQ(after, c.stored);
        EXPECT_FALSE(f.shown("loggedPanel"));
        EXPECT_TRUE(f.shown("singinFB"));
        break;
    }
  }
}

}  // namespace
