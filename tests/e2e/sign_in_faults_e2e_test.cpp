// Bad answers during sign-in, one table: each ends the flow as it should, stores nothing it should
// not, and leaves the screen usable.
#include <gtest/gtest.h>

#include <functional>

#include "faulty_server.h"
#include "sign_in_rig.h"
#include "standin/avatar.h"

namespace {

using e2e::SignInRig;

enum class Faulty { Graph, Cloud, HalfCloud };

// One row of the table: a fault and what the player should see after it. An empty `answer` makes
// the test install its default replies, as the HalfCloud row does.
struct Case {
  const char* what;
  Faulty where;
  // Answers /graph/me (graph cases) or /cloud/users/ID.json (cloud cases); the test fills the rest.
  std::function<void(const httplib::Request&, httplib::Response&)> answer;
  // When false, the script expects the sign-in panel again and the local record unchanged to the
  // byte.
  bool greets;    // the profile step ends (a picture fault only loses the picture)
  bool pictured;  // the downloaded picture is shown
  const char* picture = "/avatar.png";
};

const std::string kProfile = nlohmann::json{
    {"id", e2e::adaId()},
    {"first_name", "Ada"},
    {"last_name", "Lovelace"},
    {"email", "ada@example.com"}}.dump();

// The body goes out as given, without being parsed, so a row can send broken JSON under a JSON
// content type.
void json(httplib::Response& res, const std::string& body, int status = 200) {
  res.status = status;
  res.set_content(body, "application/json");
}

// A PNG header that claims a 5000 x 5000 picture.
std::string hugePng() {
  // The length is explicit because the literal contains zero bytes, at which a plain C string
  // would end: 8 for the signature, 4 for the chunk length, 4 for its type and 13 of header data
  // make 29.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x13\x88\0\0\x13\x88\x08\x06\0\0\0", 29);
  // The whole file is 93 bytes, so a limit on download size cannot be what refuses it.
  return png + std::string(64, '\0');
}

TEST(SignInFaultsE2e, EachBadAnswerEndsTheFlowAsItShouldAndTheScreenStaysUsable) {
  // Well-formed and with the right id, so neither a parse error nor a foreign account explains the
  // failure; the padding alone is 1,048,576 bytes.
  const std::string bigJson = "{\"id\":\"" + e2e::adaId() + "\",\"pad\":\"" + std::string(1 << 20, 'x') + "\"}";
  // A cloud entry is a JSON string with the record's text inside, so it can fail at two levels:
  // the malformed row never closes the string, while the "no record" row is valid JSON whose text
  // is not a record.
  const Case cases[] = {
      {"profile status 500", Faulty::Graph, [](auto&, auto& res) { json(res, R"({"error":{"message":"down"}})", 500); },
       false, false},
      {"profile malformed JSON", Faulty::Graph, [](auto&, auto& res) { json(res, R"({"id": "12)"); }, false, false},
      {"profile over the cap", Faulty::Graph, [&](auto&, auto& res) { json(res, bigJson); }, false, false},
      {"profile slower than the timeout", Faulty::Graph,
       [](auto&, auto& res) {
         // Twice the 1.0 second timeout set below. The profile that follows is a good one, so only
         // its lateness can end the flow.
         std::this_thread::sleep_for(std::chrono::milliseconds(2000));
         json(res, kProfile);
       },
       false, false},
      {"profile redirected to another scheme", Faulty::Graph,
       [](auto&, auto& res) { res.set_redirect("file:///etc/passwd", 302); }, false, false},
      {"cloud status 500", Faulty::Cloud, [](auto&, auto& res) { json(res, "{}", 500); }, false, false},
      {"cloud malformed JSON", Faulty::Cloud, [](auto&, auto& res) { json(res, R"("{\"lifes\":)"); }, false, false},
      {"cloud child that is no record", Faulty::Cloud, [](auto&, auto& res) { json(res, R"("not a record")"); }, false,
       false},
      {"cloud connection closed halfway", Faulty::HalfCloud, nullptr, false, false},
      {"picture too large", Faulty::Graph, [](auto&, auto& res) { json(res, kProfile); }, true, false, "/huge.png"},
      {"picture over the cap", Faulty::Graph, [](auto&, auto& res) { json(res, kProfile); }, true, false, "/heavy.png"},
      {"a good picture, for contrast", Faulty::Graph, [](auto&, auto& res) { json(res, kProfile); }, true, true,
       "/avatar.png"},
  };
  // Served alone it is the good picture. With 9 MiB of zeros after it, it becomes the heavy one,
  // which still starts as a valid PNG, leaving size as the reason to refuse it.
  const std::string avatar = standin::encodePng(standin::drawAvatar("Ada Lovelace", 64));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig and new servers for each row, so no record, settings or routes carry over from the
    // row before.
    SignInRig rig;
    e2e::FaultyServer faulty;
    e2e::HalfAnswerServer half;
    // The row's answer is put on both this route and the cloud one, but the settings send the game
    // to just one of them.
    faulty.http().Get(
        "/graph/me", c.answer ? c.answer : [](auto&, auto& res) { json(res, kProfile); });
    faulty.http().Get(R"(/cloud/users/(\d+)\.json)", c.answer ? c.answer : [](auto&, auto& res) { json(res, "null"); });
    const std::string pictureUrl = c.picture;
    // The address is put together when the request arrives, so the server's url() is not needed
    // until it has started.
    faulty.http().Get("/graph/me/picture", [&](auto&, auto& res) {
      json(res, nlohmann::json{{"data", {{"url", faulty.url() + pictureUrl}}}}.dump());
    });
    faulty.http().Get("/huge.png", [](auto&, auto& res) { res.set_content(hugePng(), "image/png"); });
    // A real picture followed by padding past 8 MiB.
    faulty.http().Get("/heavy.png",
                      [&](auto&, auto& res) { res.set_content(avatar + std::string(9 << 20, '\0'), "image/png"); });
    faulty.http().Get("/avatar.png", [&](auto&, auto& res) { res.set_content(avatar, "image/png"); });
    faulty.start();
    const bool graphFaulty = c.where == Faulty::Graph;
    rig.settings(graphFaulty ? faulty.url() + "/graph" : "",
                 c.where == Faulty::Cloud       ? faulty.url() + "/cloud"
                 : c.where == Faulty::HalfCloud ? half.url() + "/cloud"
                                                : "",
                 1.0);
    const std::string local = e2e::kLocalRecord;
    const std::string after =
        c.greets ? "expect shown loggedPanel\nexpect text name \"Welcome, Lovelace!\"\n"
                 : "expect shown bodyPanel\nexpect hidden loggedPanel\nexpect text user " + local + "\n";
    // The wait outlasts both the timeout and the 2 second answer, so a late reply would have had
    // time to do harm. Going back to the menu then shows that the screen still responds.
    const auto run = rig.run("tap singinFB\nbrowser approve Ada Lovelace\nwait 3.5\n" + after +
                             "print profilePic\nprint text user\ntap backLogin\nexpect scene Menu\n");
    EXPECT_EQ(run.exitCode, 0) << run.all();
    const auto picture = e2e::printed(run.lines, "profilePic ");
    ASSERT_TRUE(picture) << run.all();
    // Compared in both directions: the good row proves that the marker does appear, which gives
    // its absence in the other rows a meaning.
    EXPECT_EQ(picture->find("image=downloaded-picture-") != std::string::npos, c.pictured) << *picture;
    if (c.greets) {
      const auto user = nlohmann::json::parse(run.user().value_or("null"), nullptr, false);
      // A missing field reads as "?" and fails too, so the field must be present and empty.
      EXPECT_EQ(user.value("pictureURL", "?"), "") << "the picture address is never stored";
    }
  }
}

}  // namespace
