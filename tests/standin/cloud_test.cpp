// The stand-in's "users" node: a player reads their own child with their own token, and nothing else.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/temp_dir.h"
#include "standin/crypto.h"
#include "standin/oauth_steps.h"
#include "standin/server.h"

namespace {

using namespace standin_test;

// Goes through the sign-in as the given player and trades the code from the redirect's query for
// an access token. A page that does not redirect, a refused exchange or a reply without the field
// each gives an empty string, so a caller asserts on the token before relying on it.
std::string tokenFor(int port, const std::string& first, const std::string& last) {
  auto h = client(port);
  // The page gets only the S256 hash of the verifier; the exchange below sends the verifier
  // itself, so both must come from kVerifier. The redirect address must likewise match the one
  // answerPage used by default.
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
  // The ids are worked out from the names, so the keys written to the users file are the ones a
  // sign-in under the same name has to lead to.
  const std::string ada = standin::accountId("Ada", "Lovelace"), grace = standin::accountId("Grace", "Hopper");
  const std::string adaRecord = R"({"lifes":3, "name":"Ada"})";
  // Each record goes in as a JSON string, not as a nested object, and the file is written before
  // the server starts.
  testing_support::writeBytes(dir.file("users.json"), nlohmann::json{{ada, adaRecord}, {grace, "{}"}}.dump());
  standin::Server server({.port = 0, .usersFile = dir.file("users.json"), .dataDir = {}});
  ASSERT_TRUE(server.start()) << server.error();
  const std::string adaToken = tokenFor(server.port(), "Ada", "Lovelace");
  const std::string newcomer = tokenFor(server.port(), "Alan", "Turing");
  ASSERT_FALSE(adaToken.empty());

  // A missing or unknown token is 401, while a good token asking for more than its player's own
  // child is 403.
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
    // An empty token stands for no Authorization header at all, which is a different case from a
    // bad one.
    if (!k.token.empty()) headers.emplace("Authorization", "Bearer " + k.token);
    auto res = h.Get(k.path, headers);
    ASSERT_TRUE(res) << k.what;
    EXPECT_EQ(res->status, k.status) << k.what;
    if (k.status != 200) {
      EXPECT_EQ(res->body.find("lifes"), std::string::npos) << k.what << ": no record leaks";
    }
  }

  // The child's value in the REST form: a JSON string holding the record text exactly.
  auto own = h.Get("/cloud/users/" + ada + ".json", {{"Authorization", "Bearer " + adaToken}});
  ASSERT_TRUE(own);
  // Building json from a std::string makes a JSON string, so this compares the text character for
  // character, down to the space after the comma; a parsed object would not match.
  EXPECT_EQ(nlohmann::json::parse(own->body), nlohmann::json(adaRecord));
  // Alan signs in but has no key in the users file: his own child is allowed and absent, so the
  // answer is 200 with null, not an error.
  auto none = h.Get("/cloud/users/" + standin::accountId("Alan", "Turing") + ".json",
                    {{"Authorization", "Bearer " + newcomer}});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 200);
  EXPECT_EQ(none->body, "null") << "no entry";
}

// Each service takes its own bearer tokens alone: the game services' sign-in opens neither the
// graph nor the cloud, and the social token none of the game services' routes.
TEST(BearerTokens, EachServiceTakesItsOwnAlone) {
  standin::Server server({.port = 0, .usersFile = {}, .dataDir = {}});
  ASSERT_TRUE(server.start()) << server.error();
  const std::string social = tokenFor(server.port(), "Ada", "Lovelace");
  ASSERT_FALSE(social.empty());
  auto h = client(server.port());
  auto signin = h.Post("/games/signin", "{}", "application/json");
  ASSERT_TRUE(signin && signin->status == 200);
  const std::string games = nlohmann::json::parse(signin->body).value("token", "");
  ASSERT_FALSE(games.empty());
  const std::string ada = standin::accountId("Ada", "Lovelace");
  // Each path is asked for twice, once with each token, so a 401 comes from the kind of token and
  // not from a wrong path.
  struct Case {
    std::string path;
    std::string token;
    int status;
  } cases[] = {
      {"/graph/me?fields=id", social, 200},
      {"/graph/me?fields=id", games, 401},
      {"/cloud/users/" + ada + ".json", social, 200},
      {"/cloud/users/" + ada + ".json", games, 401},
      {"/games/achievements", games, 200},
      {"/games/achievements", social, 401},
  };
  for (const auto& c : cases) {
    const bool gamesToken = c.token == games;
    auto res = h.Get(c.path, {{"Authorization", "Bearer " + c.token}});
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path << (gamesToken ? " with the games token" : " with the social token");
  }
}

}  // namespace
