// The player record's JSON text: the exact written form, tolerant reading, strict refusal.
#include <gtest/gtest.h>

#include <climits>

#include "platform/guid.h"
#include "platform/guid_form.h"
#include "profile/user.h"

namespace profile {
namespace {

// Checks toJson and parseUser against literal texts and against each other. Written output is
// compared byte for byte, records are sent through both functions and back, and refused texts must
// give a message that names the field or the byte where reading stopped. The tests share no state;
// they build their records from User{}, firstRecord or fullRecord. The constant below has an empty
// id because the random one is cut out before the comparison.
constexpr const char* kFirstRecordWithoutId =
    R"({"id":"","lifes":5,"name":"","lastName":"","points":0,"patternPlanet":0,"email":"",)"
    R"("planetDTO":[{"planetNumber":0,"levelDTOs":[{"score":0,"levelNumber":0,"cantStar":0}],)"
    R"("hasFinished":false}],"pictureURL":""})";

// A record with every field set away from its default.
User fullRecord() {
  User user;
  user.id = "10215829400123456";
  user.lifes = 3;
  user.name = "Ana";
  user.lastName = "Pérez";
  // Together with INT_MIN in the second planet's score, this takes both ends of the int range
  // through the round trip.
  user.points = INT_MAX;
  user.patternPlanet = 0;
  user.email = "ana@example.org";
  user.planetDTO.push_back(Planets{0, {}, true});
  // Gives ten distinct levels, so a lost or reordered one shows: i = 4 makes score 400, level
  // number 4 and cantStar 2.
  for (int i = 0; i < 10; ++i) user.planetDTO[0].levelDTOs.push_back(LevelDTO{100 * i, i, 1 + i % 3});
  user.planetDTO.push_back(Planets{1, {LevelDTO{INT_MIN, 0, 0}}, false});
  user.pictureURL = "https://example.org/p?id=1&type=large";
  return user;
}

TEST(UserJson, FirstRecordIsTheExactTextWithAFreshGuid) {
  const std::string guid = platform::newGuid();
  const std::string json = toJson(firstRecord(guid));
  const std::string prefix = R"({"id":")";
  ASSERT_EQ(json.compare(0, prefix.size(), prefix), 0) << json;
  // A GUID in text form has 36 characters, 32 hex digits and 4 hyphens. The prefix is 7 characters
  // long, so erasing 36 from position 7 leaves an empty id between its quotes.
  const std::string id = json.substr(prefix.size(), 36);
  EXPECT_EQ(id, guid);
  EXPECT_TRUE(testing_support::isGuidV4(id)) << id;
  std::string withoutId = json;
  withoutId.erase(prefix.size(), 36);
  EXPECT_EQ(withoutId, kFirstRecordWithoutId);
  EXPECT_NE(toJson(firstRecord(platform::newGuid())), json);
}

TEST(UserJson, DefaultRecordWritesEveryFieldAndEmptyLists) {
  EXPECT_EQ(toJson(User{}), R"({"id":"","lifes":0,"name":"","lastName":"","points":0,"patternPlanet":0,)"
                            R"("email":"","planetDTO":[],"pictureURL":""})");
  User user;
  user.planetDTO.push_back(Planets{});
  EXPECT_NE(toJson(user).find(R"("planetDTO":[{"planetNumber":0,"levelDTOs":[],"hasFinished":false}])"),
            std::string::npos)
      << toJson(user);
}

TEST(UserJson, FullRecordRoundTrips) {
  const User user = fullRecord();
  const auto back = parseUser(toJson(user));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(*back, user);
  // Comparing the texts as well shows that reading and writing again changes no byte.
  EXPECT_EQ(toJson(*back), toJson(user));
}

TEST(UserJson, ReadsKeysInAnyOrderMissingOrUnknown) {
  User first = firstRecord("abc");
  // This equals first because the picture URL of a first record is empty, which is also what a
  // missing key leaves behind.
  User withoutPicture = first;
  struct Case {
    const char* text;
    User expected;
  };
  User defaults;
  User lifesOnly;
  lifesOnly.lifes = 4;
  for (const Case& c : {
           // The cases are reversed keys, a missing last key, unknown keys at the record, planet
           // and level depth, an empty object, and white space around the tokens. In the third
           // case name, points and levelNumber are missing too and keep their defaults.
           Case{R"({"pictureURL":"","planetDTO":[{"hasFinished":false,"levelDTOs":[{"cantStar":0,)"
                R"("levelNumber":0,"score":0}],"planetNumber":0}],"email":"","patternPlanet":0,)"
                R"("points":0,"lastName":"","name":"","lifes":5,"id":"abc"})",
                first},
           Case{R"({"id":"abc","lifes":5,"name":"","lastName":"","points":0,"patternPlanet":0,)"
                R"("email":"","planetDTO":[{"planetNumber":0,"levelDTOs":[{"score":0,)"
                R"("levelNumber":0,"cantStar":0}],"hasFinished":false}]})",
                withoutPicture},
           Case{R"({"id":"abc","extra":{"deep":[1,2,{"x":null}]},"lifes":5,)"
                R"("planetDTO":[{"levelDTOs":[{"score":0,"bonus":"?"}],"theme":7}],"future":true})",
                first},
           Case{"{}", defaults},
           Case{" {\n  \"lifes\" : 4\n} \n", lifesOnly},
       }) {
    const auto parsed = parseUser(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text << "\n" << parsed.error();
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

TEST(UserJson, ReadsTheWholeThirtyTwoBitRange) {
  // These are the last values that fit, 2^31 - 1 and -2^31. The refusal test below takes the next
  // number beyond each.
  const auto parsed = parseUser(R"({"lifes":2147483647,"points":-2147483648})");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed->lifes, INT_MAX);
  EXPECT_EQ(parsed->points, INT_MIN);
}

TEST(UserJson, RefusesTextsThatAreNotARecord) {
  struct Case {
    const char* text;
    const char* named;  // what the message must mention
  };
  // The first three texts break JSON syntax, the next three are valid JSON without an object at
  // the top, and the ones after that, up to the last, have one wrong field. The last holds bytes
  // that are not UTF-8, which counts as a syntax error.
  for (const Case& c : {
           // Numbers must be written as integers, so 5.0 is refused although its value is whole.
           // 4294967296 is 2^32 and would become 0 if it were cut to 32 bits, so the range has to
           // be checked before narrowing. In the nested score case the elements before the bad one
           // are empty objects, which are accepted, so both indices in the path must be 1.
           Case{"not json", "JSON"},
           Case{R"({"lifes":5)", "JSON"},
           Case{R"({"lifes":5} {})", "JSON"},
           Case{"[]", "object"},
           Case{"null", "object"},
           Case{R"("text")", "object"},
           Case{R"({"lifes":"5"})", "lifes"},
           Case{R"({"lifes":5.0})", "lifes"},
           Case{R"({"lifes":true})", "lifes"},
           Case{R"({"lifes":2147483648})", "lifes"},
           Case{R"({"points":-2147483649})", "points"},
           Case{R"({"points":18446744073709551616})", "points"},
           Case{R"({"name":5})", "name"},
           Case{R"({"email":null})", "email"},
           Case{R"({"id":["a"]})", "id"},
           Case{R"({"planetDTO":{}})", "planetDTO"},
           Case{R"({"planetDTO":[5]})", "planetDTO"},
           Case{R"({"planetDTO":[{"hasFinished":1}]})", "planetDTO[0].hasFinished"},
           Case{R"({"planetDTO":[{},{"levelDTOs":[{},{"score":"1"}]}]})", "planetDTO[1].levelDTOs[1].score"},
           Case{R"({"planetDTO":[{"levelDTOs":[{"cantStar":4294967296}]}]})", "cantStar"},
           Case{"{\"name\":\"\xff\xfe\"}", "JSON"},
       }) {
    const auto parsed = parseUser(c.text);
    ASSERT_FALSE(parsed.ok()) << c.text;
    EXPECT_NE(parsed.error().find(c.named), std::string::npos) << c.text << "\n" << parsed.error();
  }
}

// The message goes to the log: it names where the text broke, never what the text says (a
// damaged record may hold an e-mail address or a token).
TEST(UserJson, AnUnreadableTextIsNeverQuotedInTheMessage) {
  // Offsets count from 1. In the first text byte 43 is the s where a value should start. The
  // second text is 68 bytes long and its string never closes, so the error lies one past the end,
  // at 69. In the third the invalid byte itself is the 26th.
  const struct {
    const char* text;
    const char* at;  // the byte offset the message gives
  } cases[] = {
      {R"({"email":"ana.secret@example.com","token":secret-token-123})", "at byte 43"},
      {R"({"email":"ana.secret@example.com","lifes":5,"name":"secret-token-123)", "at byte 69"},
      {"{\"name\":\"secret-token-123\xff\"}", "at byte 26"},
  };
  for (const auto& c : cases) {
    const auto parsed = parseUser(c.text);
    ASSERT_FALSE(parsed.ok()) << c.text;
    EXPECT_NE(parsed.error().find(c.at), std::string::npos) << parsed.error();
    // The phrase "last read" occurs in none of the inputs, so this entry checks the wording of the
    // message itself.
    for (const char* secret : {"ana.secret", "secret-token", "last read"})
      EXPECT_EQ(parsed.error().find(secret), std::string::npos) << parsed.error();
  }
}

TEST(UserJson, EmptyTextIsNoRecord) {
  EXPECT_TRUE(isNoRecordText(""));
  // Only the empty text means that there is no record. A single space goes to the parser and is
  // refused there.
  EXPECT_FALSE(isNoRecordText(" "));
  EXPECT_FALSE(parseUser("").ok());
  EXPECT_FALSE(parseUser(" ").ok());
}

TEST(UserJson, EscapedTextsRoundTrip) {
  // The last text is given its length, 12, because a string built from a plain literal would end
  // at the NUL.
  for (const std::string& text : {
           std::string("quote \" and backslash \\"),
           std::string("line\nbreak\ttab\r"),
           std::string("control \x01\x1f end"),
           std::string("Zoë Ñandú 日本 😀"),
           std::string("</script> & 'single' / slash"),
           std::string("nul \0 inside", 12),
       }) {
    User user = firstRecord("id");
    user.name = text;
    user.lastName = text;
    user.email = text;
    const std::string json = toJson(user);
    // Line breaks inside a text must be escaped, so the written record stays on one line.
    EXPECT_EQ(json.find('\n'), std::string::npos);
    const auto back = parseUser(json);
    ASSERT_TRUE(back.ok()) << json << "\n" << back.error();
    EXPECT_EQ(back->name, text);
    EXPECT_EQ(*back, user);
  }
  User user;
  user.name = "a\"b\\c\nd\x01 é";
  const std::string json = toJson(user);
  EXPECT_NE(json.find(R"("name":"a\"b\\c\nd\u0001 é")"), std::string::npos) << json;
}

TEST(UserJson, InvalidUtf8InATextStillWritesValidJson) {
  User user;
  user.name = "bad \xff\xfe byte";
  const auto back = parseUser(toJson(user));
  ASSERT_TRUE(back.ok()) << back.error();
  // Each invalid byte becomes U+FFFD, which is EF BF BD in UTF-8. Two bad bytes give two of them,
  // so the original bytes cannot be recovered from the record.
  EXPECT_EQ(back->name, "bad \xEF\xBF\xBD\xEF\xBF\xBD byte");
}

TEST(UserText, IsNameThenEmailWithTrailingSeparator) {
  User user;
  // Both separators are written even when the fields are empty.
  EXPECT_EQ(user.ToString(), ", , ");
  user.name = "Ana";
  user.email = "ana@example.org";
  // The last name is set to show that it does not appear in the result.
  user.lastName = "Pérez";
  EXPECT_EQ(user.ToString(), "Ana, ana@example.org, ");
}

}  // namespace
}  // namespace profile
