// The stand-in's "users" node: a player reads their own child with their own token, and nothing else.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/temp_dir.h"
#include "standin/crypto.h"
#include "standin/oauth_steps.h"
#include "standin/server.h"

namespace {

using namespace standin_test;

// Signs players in over HTTP and checks whose records their tokens open. tokenFor answers the
// authorization page with the hash of a verifier, then trades the returned code and the verifier
// itself for a token. Any step that fails gives an empty token, so the test checks for one before
// relying on it.
std::string tokenFor(int port, const std::string& first, const std::string& last) {
  auto h = client(port);
  auto q = answerPage(h, standin::s256(kVerifier), first, last);
  if (!q) return {};
  auto res = h.Post("/oauth/token", httplib::Params{{"grant_type", "authorization_code"},
                                                    {"client_id", "hexspin"},
                                                    {"code", (*q)["code"]},
                                                    {"redirect_uri", kRedirect},
                                                    {"code_verifier", kVerifier}});
  return res && res->status == 200 ? nlohmann::json::parse(res->body).value("access_token", "") : "";
}

TEST(CloudUsers, OnlyThePlayersOwnChildIsReadAndOnlyWithTheirToken) {
  testing_support::TempDir dir;
  // The id follows from the name, so the records can be keyed before either player signs in.
  const std::string ada = standin::accountId("Ada", "Lovelace"), grace = standin::accountId("Grace", "Hopper");
  // The record is stored as text inside a JSON string. The space after its comma would be lost if
  // the server parsed it and wrote it out again.
  const std::string adaRecord = R"({"lifes":3, "name":"Ada"})";
  testing_support::writeBytes(dir.file("users.json"), nlohmann::json{{ada, adaRecord}, {grace, "{}"}}.dump());
  standin::Server server({.port = 0, .usersFile = dir.file("users.json"), .dataDir = {}});
  ASSERT_TRUE(server.start()) << server.error();
  const std::string adaToken = tokenFor(server.port(), "Ada", "Lovelace");
  // This player can sign in but has no entry in the users file.
  const std::string newcomer = tokenFor(server.port(), "Alan", "Turing");
  ASSERT_FALSE(adaToken.empty());

  // 401 means that no known player is asking; 403 means that the player is known but the path is
  // not their own child. The whole node is refused even with a good token.
  struct Case {
    const char* what;
    std::string path;
    std::string token;
    int status;
  } cases[] = {
      {"the whole node without a token", "/cloud/users.json", "", 401},
      {"the whole node with a bad token", "/cloud/users.json", "made-up", 401},
      {"the whole node with a good token", "/cloud/users.json", adaToken, 403},
      {"another player's child", "/cloud/users/" + grace + ".json", adaToken, 403},
      {"one's own child without a token", "/cloud/users/" + ada + ".json", "", 401},
      {"one's own child with a bad token", "/cloud/users/" + ada + ".json", "made-up", 401},
      {"one's own child", "/cloud/users/" + ada + ".json", adaToken, 200},
  };
  auto h = client(server.port());
  for (const auto& k : cases) {
    httplib::Headers headers;
    if (!k.token.empty()) headers.emplace("Authorization", "Bearer " + k.token);
    auto res = h.Get(k.path, headers);
    ASSERT_TRUE(res) << k.what;
    EXPECT_EQ(res->status, k.status) << k.what;
    if (k.status != 200) {
      // Ada's record contains this word, so finding it in a refusal would mean that her data came
      // along.
      EXPECT_EQ(res->body.find("lifes"), std::string::npos) << k.what << ": no record leaks";
    }
  }

  // The child's value in the REST form: a JSON string holding the record text exactly.
  auto own = h.Get("/cloud/users/" + ada + ".json", {{"Authorization", "Bearer " + adaToken}});
  ASSERT_TRUE(own);
  // The right side is a JSON string, not an object, so the body must arrive quoted and escaped,
  // with the record's text unchanged inside.
  EXPECT_EQ(nlohmann::json::parse(own->body), nlohmann::json(adaRecord));
  auto none = h.Get("/cloud/users/" + standin::accountId("Alan", "Turing") + ".json",
                    {{"Authorization", "Bearer " + newcomer}});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 200);
  // A missing child is a successful read of null, not a 404.
  EXPECT_EQ(none->body, "null") << "no entry";
}

}  // namespace
