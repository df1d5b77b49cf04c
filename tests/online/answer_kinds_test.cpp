// Every field of every answer the online clients read, replaced by each kind of JSON value (or left
// out): nothing aborts, a field of the wrong kind counts as missing, and the store keeps what it
// held unless a whole, well-formed answer came.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ads/house_ad.h"
#include "platform/gameservices/games_answers.h"
#include "profile/record_store.h"
#include "sign_in_fixture.h"

namespace {

using onlinetest::SignInFlow;

// Makes damaged copies of well-formed answers, one change in each, and feeds them to the parsers
// and to the whole sign-in. variantsOf builds the copies, each with a label that names the change
// in a failure message. The parser tests accept a refusal, but whatever is returned must be
// usable. The sign-in tests answer the waiting requests in the order of the flow (token, then
// picture and profile, then cloud) and compare the stored record with what the answer really held.
struct Variant {
  std::string what;
  nlohmann::json answer;
};

// The answer with one field (at any depth; the first item of a list stands for all) left out or
// replaced by each kind of value, and the whole answer replaced by each kind.
std::vector<Variant> variantsOf(const nlohmann::json& answer) {
  // Seven kinds replace the whole answer, and each field gives eight variants: one missing and
  // seven replaced. An answer of three plain fields therefore gives 7 + 3 * 8 = 31.
  const std::vector<std::pair<const char*, nlohmann::json>> kinds = {
      {"null", nullptr},
      {"a number", 12345},
      {"a huge number", 18446744073709551615ULL},
      {"a fraction", -0.5},
      {"a text", "text"},
      {"a list", nlohmann::json::array({1, "two"})},
      {"an object", nlohmann::json{{"message", 1}}},
  };
  std::vector<Variant> out;
  // A std::function, because the lambda has to call itself by name. It walks the untouched answer
  // and edits fresh copies, so changes never add up.
  std::function<void(const nlohmann::json::json_pointer&, const nlohmann::json&)> walk =
      [&](const nlohmann::json::json_pointer& at, const nlohmann::json& value) {
        // The whole answer has no parent to be erased from, so it is only replaced.
        if (!at.empty()) {
          nlohmann::json missing = answer;
          // A top-level field is erased from the answer itself, a deeper one such as /reward/type
          // from the object at /reward.
          if (at.parent_pointer().empty())
            missing.erase(at.back());
          else
            missing[at.parent_pointer()].erase(at.back());
          out.push_back({at.to_string() + " missing", missing});
        }
        for (const auto& [name, kind] : kinds) {
          nlohmann::json changed = answer;
          changed[at] = kind;
          out.push_back({at.to_string() + " as " + name, changed});
        }
        if (value.is_object())
          for (const auto& [key, inner] : value.items()) walk(at / key, inner);
        // For a leaderboard this changes /items/0/score, for example, while the second row stays
        // good, so a parser can be seen handling a bad row beside a sound one.
        if (value.is_array() && !value.empty()) {
          // A list keeps its other items, so the first one alone is changed.
          for (const auto& [key, inner] : value[0].items()) walk(at / 0 / key, inner);
        }
      };
  walk(nlohmann::json::json_pointer(), answer);
  return out;
}

TEST(AnswerKinds, TheGameServicesAnswersAndTheHouseAdReadEveryFieldByItsKind) {
  const nlohmann::json signIn = {{"player_id", "g1"}, {"display_name", "Ada"}, {"token", "t0k"}};
  // The second row has only a rank and a score, so rows without a player are read in each variant
  // too.
  const nlohmann::json board = {
      {"id", "lb"},
      {"name", "Points"},
      {"player_id", "g1"},
      {"items", {{{"rank", 1}, {"player_id", "g1"}, {"name", "Ada"}, {"score", 900}}, {{"rank", 2}, {"score", 5}}}}};
  const nlohmann::json achievements = {{"items",
                                        {{{"id", "a1"},
                                          {"name", "Level 1"},
                                          {"description", "d"},
                                          {"steps", 1},
                                          {"total_steps", 3},
                                          {"unlocked", false}}}}};
  const nlohmann::json ad = {
      {"unit", "u"},         {"ad_id", "x"}, {"title", "Moon Garden"}, {"tagline", "Grow"},
      {"colour", "#56B4E9"}, {"seconds", 5}, {"close_after", 2},       {"reward", {{"type", "reward"}, {"amount", 1}}}};
  for (const auto& v : variantsOf(signIn)) {
    SCOPED_TRACE("sign-in: " + v.what);
    const auto p = gameservices::parseSignIn(v.answer.dump());
    // An empty optional is a valid outcome. A returned player must be complete, even in the
    // variant where display_name was left out.
    if (p) {
      EXPECT_FALSE(p->id.empty());
      EXPECT_FALSE(p->token.empty());
      EXPECT_FALSE(p->name.empty());
    }
  }
  for (const auto& v : variantsOf(board)) {
    SCOPED_TRACE("leaderboard: " + v.what);
    const auto b = gameservices::parseLeaderboard(v.answer.dump());
    if (b) {
      for (const auto& row : b->rows) {
        EXPECT_GE(row.rank, 1);
        // No variant holds a whole number below zero, so a negative score could only come from a
        // misread value, such as 2^64 - 1 turning into -1.
        EXPECT_GE(row.score, 0) << "a score the answer did not hold";
      }
    }
  }
  for (const auto& v : variantsOf(achievements)) {
    SCOPED_TRACE("achievements: " + v.what);
    const auto rows = gameservices::parseAchievements(v.answer.dump());
    if (rows)
      for (const auto& a : *rows) {
        EXPECT_GE(a.steps, 0);
        // The total must be at least 1 in any row that is kept, also when total_steps was missing
        // or of another kind.
        EXPECT_GE(a.totalSteps, 1);
      }
  }
  for (const auto& v : variantsOf(ad)) {
    SCOPED_TRACE("house ad: " + v.what);
    const auto a = ads::parseHouseAd(v.answer.dump());
    if (a) {
      EXPECT_FALSE(a->title.empty());
      EXPECT_GE(a->seconds, 1);
      // One variant sets close_after to 12345 while seconds stays 5, so the two fields have to be
      // checked against each other and not just one by one.
      EXPECT_LE(a->closeAfter, a->seconds);
    }
  }
}

TEST(AnswerKinds, NumbersAndTextsAtTheirEdges) {
  // A score of 2^64 - 1 fits no signed 64 bits: it would show as -1.
  const auto board = gameservices::parseLeaderboard(
      R"({"items":[{"rank":1,"score":18446744073709551615},{"rank":2,"score":9223372036854775807},)"
      R"({"rank":4294967297,"score":1},{"rank":3,"score":-7}]})");
  ASSERT_TRUE(board);
  // Two of the four rows remain. The first has a score out of range, and the third a rank of 2^32
  // + 1, which would pass for 1 in 32 bits.
  ASSERT_EQ(board->rows.size(), 2u);
  EXPECT_EQ(board->rows[0].score, 9223372036854775807);
  // A real negative score is kept: only values that do not fit are dropped.
  EXPECT_EQ(board->rows[1].score, -7);
  // A title of 47 letters and a three-byte character is cut before the character, not through it.
  const std::string title = std::string(47, 'a') + "\u2605" + "b";
  const auto ad = ads::parseHouseAd(nlohmann::json{{"title", title}}.dump());
  ASSERT_TRUE(ad);
  // The character takes bytes 48 to 50, so a cut after 48 or 49 would leave broken UTF-8 at the
  // end.
  EXPECT_EQ(ad->title, std::string(47, 'a'));
}

// The sign-in through the real SDK: the token answer, a graph error, the profile and the picture,
// field by field. The flow may stop, but never aborts, and stores a record only from a usable
// profile.
TEST(AnswerKinds, TheSignInReadsEveryFieldOfItsAnswersByItsKind) {
  const nlohmann::json token = {
      {"access_token", "tok"}, {"token_type", "bearer"}, {"user_id", "42"}, {"expires_in", 3600}};
  const nlohmann::json graphError = {{"error", {{"message", "bad token"}, {"type", "OAuthException"}, {"code", 190}}}};
  const nlohmann::json profile = nlohmann::json::parse(onlinetest::kProfile);
  const nlohmann::json picture = nlohmann::json::parse(onlinetest::kPicture);
  // Says which request gets the damaged answer. The requests before it get good ones, so the flow
  // reaches that point.
  enum class Step { Token, ProfileError, Profile, Picture };
  struct Answers {
    Step step;
    nlohmann::json answer;
  };
  std::vector<std::pair<std::string, Answers>> cases;
  for (auto& v : variantsOf(token)) cases.push_back({"token: " + v.what, {Step::Token, v.answer}});
  for (auto& v : variantsOf(graphError)) cases.push_back({"graph error: " + v.what, {Step::ProfileError, v.answer}});
  for (auto& v : variantsOf(profile)) cases.push_back({"profile: " + v.what, {Step::Profile, v.answer}});
  for (auto& v : variantsOf(picture)) cases.push_back({"picture: " + v.what, {Step::Picture, v.answer}});
  // These are texts, the right kind for a token, so only a look at their characters can refuse
  // them.
  for (const char* hostile : {"T\r\nX-Injected: yes", "T\nX", "T\x01"})
    cases.push_back({"token: a line break or control character",
                     {Step::Token, nlohmann::json{{"access_token", hostile}, {"user_id", "42"}}}});

  // One game for every case: each signs in afresh on a fresh screen over the same local record.
  SignInFlow f;
  f.configure();
  const std::string local = profile::toJson(profile::firstRecord("local"));
  for (const auto& [what, c] : cases) {
    SCOPED_TRACE(what);
    // A case that stops early leaves requests waiting, as a picture case does with its profile
    // query. Since the first match is answered, a leftover would take the answer meant for this
    // case.
    f.web().pending.clear();
    // An earlier case may have stored a signed-in record, so the local one is put back.
    ASSERT_TRUE(f.store().setText("user", local));
    f.load("SignUp");
    f.frame();
    ASSERT_TRUE(f.tap("singinFB"));
    // Visits the redirect address over real HTTP, so the token request may take some frames to
    // appear; pump waits for it.
    ASSERT_EQ(f.redirect({{"code", "the-code"}}), 200);
    ASSERT_TRUE(f.pump([&] { return f.web().find("/oauth/token") != nullptr; }));
    const auto* sent = c.step == Step::Token ? &c.answer : &token;
    ASSERT_TRUE(f.web().answer("/oauth/token", 200, sent->dump()));
    f.frames(3);
    if (c.step == Step::Token) {
      const auto* t = onlinetest::textAt(c.answer, "access_token");
      // Works out from the answer itself whether the token can be used. The other fields do not
      // count: without expires_in or user_id the login must still succeed.
      const bool usable = t != nullptr && !t->empty() && t->find_first_of("\r\n\x01") == std::string::npos;
      EXPECT_EQ(f.online().sdk().isLoggedIn(), usable);
      if (!usable) {
        EXPECT_EQ(f.web().find("me?fields"), nullptr) << "no query goes out without a usable token";
        EXPECT_EQ(f.store().getText("user", ""), local);
        continue;
      }
      EXPECT_EQ(f.online().sdk().accessToken(), *t);
    }
    // Both queries must be waiting before either is answered, since the cases below part ways
    // here.
    ASSERT_TRUE(f.pump([&] { return f.web().find("me/picture") && f.web().find("me?fields"); }));
    if (c.step == Step::Picture) {
      f.web().answer("me/picture", 200, c.answer.dump());
      f.frames(3);
      const std::string* url = onlinetest::textAt(c.answer, "data", "url");
      // Any text is taken as it stands, even one that is no address; a missing url or another kind
      // leaves the image empty.
      EXPECT_EQ(f.picture().profileImage, url != nullptr ? *url : std::string());
      continue;
    }
    f.web().answer("me/picture", 200, onlinetest::kPicture);
    if (c.step == Step::ProfileError) {
      // The status is 400 whatever the body says, so even an error body of the wrong shape must
      // end the flow with the record unchanged.
      ASSERT_TRUE(f.web().answer("me?fields", 400, c.answer.dump()));
      f.frames(3);
      EXPECT_EQ(f.web().find("/cloud/"), nullptr);
      EXPECT_EQ(f.store().getText("user", ""), local);
      continue;
    }
    ASSERT_TRUE(f.web().answer("me?fields", 200, c.answer.dump()));
    f.frames(3);
    const std::string* id = onlinetest::textAt(c.answer, "id");
    // The id becomes part of the cloud address, as in /cloud/users/42.json, so one that is missing
    // or not plain must stop the flow before that request.
    if (id == nullptr || !online::isPlainId(*id)) {
      EXPECT_EQ(f.web().find("/cloud/"), nullptr) << "no cloud read without a plain id";
      EXPECT_EQ(f.store().getText("user", ""), local);
      continue;
    }
    ASSERT_TRUE(f.pump([&] { return f.web().find("/cloud/users/") != nullptr; }));
    // The cloud answers null, meaning no entry, so the stored record is the local one with the
    // profile's fields added.
    ASSERT_TRUE(f.web().answer("/cloud/users/", 200, "null"));
    f.frames(3);
    const auto stored = nlohmann::json::parse(f.store().getText("user", "{}"));
    EXPECT_EQ(stored.value("id", ""), *id);
    for (const char* field : {"email", "first_name", "last_name"}) {
      const std::string* given = onlinetest::textAt(c.answer, field);
      // The profile's first_name and last_name are stored as name and lastName. The std::string
      // makes this compare the letters and not two pointers.
      const char* key = field == std::string("email")        ? "email"
                        : field == std::string("first_name") ? "name"
                                                             : "lastName";
      // Only fields that arrived as texts are compared; the others were left out or of the wrong
      // kind.
      if (given != nullptr) {
        EXPECT_EQ(stored.value(key, ""), *given) << field;
      }
    }
  }
}

// The cloud's answer is the child's value: every kind of it, and a body that is no JSON.
TEST(AnswerKinds, TheCloudAnswerOfEveryKindStoresOnlyARecordText) {
  const std::string record = R"({"id":"42","lifes":2,"name":"Ada","lastName":"Byron"})";
  // The cloud holds a record as a JSON text that itself contains JSON, so the good case is quoted
  // and escaped by dump(). The huge number is 2^64, one more than an unsigned 64-bit value can
  // hold.
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"a record text", nlohmann::json(record).dump()},
      {"null", "null"},
      {"a number", "12"},
      {"a huge number", "18446744073709551616"},
      {"a list", "[\"x\"]"},
      {"an object", R"({"lifes":2})"},
      {"no JSON", "{"},
      {"nothing", ""},
  };
  for (const auto& [what, body] : answers) {
    SCOPED_TRACE(what);
    // A new flow for each body, so no record stored by an earlier one can satisfy or spoil the
    // has("user") checks.
    SignInFlow f;
    f.configure();
    f.load("SignUp");
    f.frame();
    ASSERT_TRUE(f.signInUpToTheQueries());
    f.web().answer("me/picture", 200, onlinetest::kPicture);
    ASSERT_TRUE(f.web().answer("me?fields", 200, onlinetest::kProfile));
    ASSERT_TRUE(f.pump([&] { return f.web().find("/cloud/users/42.json") != nullptr; }));
    ASSERT_TRUE(f.web().answer("/cloud/users/42.json", 200, body));
    f.frames(3);
    if (what == "a record text") {
      // The record must be stored letter for letter, not parsed and written out again with its
      // keys in another order.
      EXPECT_EQ(f.store().getText("user", ""), record);
    } else if (what == "null") {
      EXPECT_TRUE(f.store().has("user")) << "no entry: the local record gains the profile";
    } else {
      // An object is refused too, although it looks like a record: only a text counts.
      EXPECT_FALSE(f.store().has("user"));
    }
  }
}

}  // namespace
