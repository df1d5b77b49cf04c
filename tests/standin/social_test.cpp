// The stand-in's sign-in over real HTTP: which authorization requests it refuses, the PKCE check,
// codes that are spent once, and the graph answers a token buys.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/temp_dir.h"
#include "standin/crypto.h"
#include "standin/oauth_steps.h"
#include "standin/server.h"

namespace {

using namespace standin_test;

// Walks the sign-in as a browser and an app would: open the authorization page, answer its form,
// take the code from the redirect, exchange it for a token and read the graph with that token. The
// fixture's helpers build on each other: token() exchanges what code() obtained, and exchange()
// can also be given a wrong verifier or redirect. Each fixture test has its own running server.
// Tests that need a short code life or a data directory construct their server themselves.
class SocialRoutes : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()) << server.error(); }
  standin::Server server{{}};
  httplib::Client c() { return client(server.port()); }

  // A code for Ada Lovelace, bound to kRedirect and the challenge of kVerifier.
  std::string code() {
    // An unanswered page gives an empty code, so the failure shows up in the exchange that uses
    // it.
    auto h = c();
    auto q = answerPage(h, standin::s256(kVerifier), "Ada", "Lovelace");
    return q ? (*q)["code"] : "";
  }
  // The defaults are the values code() binds to, so a test changes only the part it wants refused.
  httplib::Result exchange(const std::string& code, const std::string& verifier = kVerifier,
                           const std::string& redirect = kRedirect) {
    auto h = c();
    return h.Post("/oauth/token", httplib::Params{{"grant_type", "authorization_code"},
                                                  {"client_id", "hexspin"},
                                                  {"code", code},
                                                  {"redirect_uri", redirect},
                                                  {"code_verifier", verifier}});
  }
  // Returns an empty string on any failed step, so callers check it before building a header from
  // it.
  std::string token() {
    auto res = exchange(code());
    return res && res->status == 200 ? nlohmann::json::parse(res->body).value("access_token", "") : "";
  }
};

TEST_F(SocialRoutes, TheAuthorizationPageRefusesWhatANativeAppMustNotAsk) {
  const std::string good = standin::s256(kVerifier);
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"another app", "/oauth/authorize?client_id=other&redirect_uri=http%3A%2F%2F127.0.0.1%3A4000%2F&code_challenge=" +
                          good + "&code_challenge_method=S256"},
      {"a redirect off this computer", authorizePath(good, "http://evil.example/cb")},
      {"https loopback", authorizePath(good, "https://127.0.0.1:4000/cb")},
      {"a host that starts like loopback", authorizePath(good, "http://127.0.0.1.evil.example:80/cb")},
      {"user info after the port", authorizePath(good, "http://127.0.0.1:80@evil.example/cb")},
      {"no port", authorizePath(good, "http://127.0.0.1/cb")},
      {"a port out of range", authorizePath(good, "http://127.0.0.1:70000/cb")},
      {"a short challenge", authorizePath("abc")},
      {"the plain method",
       "/oauth/authorize?client_id=hexspin&redirect_uri=http%3A%2F%2F127.0.0.1%3A4000%2F&"
       "code_challenge=" +
           good + "&code_challenge_method=plain"},
  };
  auto h = c();
  for (const auto& k : cases) {
    auto res = h.Get(k.path);
    ASSERT_TRUE(res) << k.what;
    EXPECT_EQ(res->status, 400) << k.what;
    // A refused request must not leave a request id behind, or the form could still be posted and
    // approved.
    EXPECT_EQ(requestIdIn(res->body), "") << k.what << ": no form to answer";
  }
  // The same challenge with the default redirect passes, which shows that the refusals above come
  // from the changed parts.
  auto ok = h.Get(authorizePath(good));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  EXPECT_NE(ok->body.find("Cancel"), std::string::npos);
}

TEST_F(SocialRoutes, ApproveRedirectsWithACodeAndTheStateAndCancelWithAccessDenied) {
  auto h = c();
  auto approved = answerPage(h, standin::s256(kVerifier), "Ada", "Lovelace");
  ASSERT_TRUE(approved);
  EXPECT_FALSE((*approved)["code"].empty());
  EXPECT_EQ((*approved)["state"], "st-1");

  // Empty names make the helper cancel instead of approve.
  auto cancelled = answerPage(h, standin::s256(kVerifier), "", "");
  ASSERT_TRUE(cancelled);
  EXPECT_EQ((*cancelled)["error"], "access_denied");
  // A cancelled sign-in must hand out nothing that could be exchanged, yet still return the state
  // so the app can match the answer to its request.
  EXPECT_EQ(cancelled->count("code"), 0u);
  EXPECT_EQ((*cancelled)["state"], "st-1");

  // The account now exists: the next page offers it.
  auto page = h.Get(authorizePath(standin::s256(kVerifier)));
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("Continue as Ada Lovelace"), std::string::npos);
}

TEST_F(SocialRoutes, ANameLeftOutShowsThePageAgainAndRedirectsNowhere) {
  auto h = c();
  auto page = h.Get(authorizePath(standin::s256(kVerifier)));
  ASSERT_TRUE(page);
  const std::string request = requestIdIn(page->body);
  // The first name is two spaces: not empty, but blank, so a plain check for emptiness would let
  // it through.
  auto res = h.Post(
      "/oauth/authorize",
      httplib::Params{{"request", request}, {"action", "approve"}, {"first_name", "  "}, {"last_name", "Lovelace"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_NE(res->body.find("Enter a first and a last name"), std::string::npos);
  EXPECT_EQ(requestIdIn(res->body), request) << "the same page can still be answered";
}

TEST_F(SocialRoutes, TheTokenExchangeChecksTheVerifierAndSpendsTheCodeOnce) {
  // Replacing one character keeps the verifier's length, so that case fails on the hash and not on
  // the length. The challenge sent as verifier would pass if the server compared the two directly
  // instead of hashing first.
  struct Case {
    const char* what;
    std::string verifier;
    std::string redirect;
  } refused[] = {
      {"another verifier", std::string(kVerifier).replace(0, 1, "b"), kRedirect},
      {"the challenge itself as verifier", standin::s256(kVerifier), kRedirect},
      {"a short verifier", "short", kRedirect},
      {"another redirect", kVerifier, "http://127.0.0.1:45679/callback"},
  };
  for (const auto& k : refused) {
    // Each case needs a new code, because the refused exchange uses it up.
    const std::string c1 = code();
    auto res = exchange(c1, k.verifier, k.redirect);
    ASSERT_TRUE(res) << k.what;
    EXPECT_EQ(res->status, 400) << k.what;
    EXPECT_EQ(nlohmann::json::parse(res->body).value("error", ""), "invalid_grant") << k.what;
    // The retry has the right verifier and redirect, so only the spent code can explain its
    // refusal.
    auto retry = exchange(c1);
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->status, 400) << k.what << ": a refused exchange spends the code too";
  }

  const std::string c2 = code();
  auto first = exchange(c2);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body;
  const auto body = nlohmann::json::parse(first->body);
  EXPECT_FALSE(body.value("access_token", "").empty());
  EXPECT_EQ(body.value("token_type", ""), "bearer");
  // The request is identical to the one that just succeeded; only the code's state has changed.
  auto again = exchange(c2);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 400) << "a code is good for one exchange";
}

TEST(SocialCodes, ACodeRunOutIsRefused) {
  // With a life of 0 seconds the code has run out as soon as it is issued, so the test needs no
  // waiting.
  standin::Server server({.port = 0, .usersFile = {}, .dataDir = {}, .appId = "hexspin", .codeLifeSeconds = 0});
  ASSERT_TRUE(server.start()) << server.error();
  auto h = client(server.port());
  auto q = answerPage(h, standin::s256(kVerifier), "Ada", "Lovelace");
  ASSERT_TRUE(q);
  auto res = h.Post("/oauth/token", httplib::Params{{"grant_type", "authorization_code"},
                                                    {"client_id", "hexspin"},
                                                    {"code", (*q)["code"]},
                                                    {"redirect_uri", kRedirect},
                                                    {"code_verifier", kVerifier}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  // The description is compared because a wrong verifier is also answered with 400; the text shows
  // that age was the reason.
  EXPECT_EQ(nlohmann::json::parse(res->body).value("error_description", ""), "code expired");
}

TEST_F(SocialRoutes, TheGraphAnswersTheTokensOwnerAndRefusesWithoutOne) {
  const std::string bearer = token();
  ASSERT_FALSE(bearer.empty());
  auto h = c();
  auto me = h.Get("/graph/me?fields=id,email,first_name,last_name", {{"Authorization", "Bearer " + bearer}});
  ASSERT_TRUE(me);
  ASSERT_EQ(me->status, 200);
  // The whole object is compared, so an additional field fails the test just as a missing one
  // does.
  EXPECT_EQ(nlohmann::json::parse(me->body), (nlohmann::json{{"id", standin::accountId("Ada", "Lovelace")},
                                                             {"email", "ada.lovelace@example.com"},
                                                             {"first_name", "Ada"},
                                                             {"last_name", "Lovelace"}}));

  auto picture = h.Get("/graph/me/picture?type=large", {{"Authorization", "Bearer " + bearer}});
  ASSERT_TRUE(picture);
  const std::string url = nlohmann::json::parse(picture->body)["data"].value("url", "");
  const std::string base = server.baseUrl();
  // The prefix is checked before it is cut off, since the client already holds the host and wants
  // only the path.
  ASSERT_EQ(url.rfind(base, 0), 0u) << url;
  auto png = h.Get(url.substr(base.size()));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->status, 200);
  // A PNG file begins with the byte 0x89 followed by these three letters.
  EXPECT_EQ(png->body.substr(1, 3), "PNG");
  // The size starts at byte 16, after 8 signature bytes, 4 of chunk length and 4 of chunk type.
  // Width and height are big-endian, and 0xc8 is 200. The explicit length 8 keeps the zero bytes,
  // which would otherwise end the string at once.
  EXPECT_EQ(png->body.substr(16, 8), std::string("\0\0\0\xc8\0\0\0\xc8", 8)) << "200 x 200";

  // No header, an unknown token, and the valid token without the word Bearer before it.
  for (const httplib::Headers& headers : {httplib::Headers{}, httplib::Headers{{"Authorization", "Bearer nope"}},
                                          httplib::Headers{{"Authorization", bearer}}}) {
    auto refused = h.Get("/graph/me?fields=id", headers);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
  }
}

TEST(SocialAccounts, AnAccountWithoutEmailIsAnsweredWithoutItAndAccountsOutliveARestart) {
  testing_support::TempDir dir;
  // The seeded file holds no id, so the account is addressed by the id derived from its name.
  const std::string id = standin::accountId("Grace", "Hopper");
  testing_support::writeBytes(dir.file("accounts.json"),
                              R"([{"first_name": "Grace", "last_name": "Hopper", "email": ""}])");
  {
    // The inner scope destroys this server before the second one opens the same directory.
    standin::Server server({.port = 0, .usersFile = {}, .dataDir = dir.path().string()});
    ASSERT_TRUE(server.start()) << server.error();
    auto h = client(server.port());
    auto page = h.Get(authorizePath(standin::s256(kVerifier)));
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("Continue as Grace Hopper"), std::string::npos);
    auto answer = h.Post("/oauth/authorize",
                         httplib::Params{{"request", requestIdIn(page->body)}, {"action", "approve"}, {"account", id}});
    ASSERT_TRUE(answer);
    const auto code = queryOf(answer->get_header_value("Location"))["code"];
    auto tok = h.Post("/oauth/token", httplib::Params{{"grant_type", "authorization_code"},
                                                      {"client_id", "hexspin"},
                                                      {"code", code},
                                                      {"redirect_uri", kRedirect},
                                                      {"code_verifier", kVerifier}});
    ASSERT_TRUE(tok);
    const auto bearer = nlohmann::json::parse(tok->body).value("access_token", "");
    auto me = h.Get("/graph/me?fields=id,email,first_name,last_name", {{"Authorization", "Bearer " + bearer}});
    ASSERT_TRUE(me);
    // Checks that the key is absent: an empty e-mail must be left out, not sent as an empty
    // string.
    EXPECT_FALSE(nlohmann::json::parse(me->body).contains("email"));
    // A new account is written down.
    ASSERT_TRUE(answerPage(h, standin::s256(kVerifier), "Ada", "Lovelace"));
  }
  // Only the directory is shared with the first server, so whatever this one knows was read from
  // disk.
  standin::Server again({.port = 0, .usersFile = {}, .dataDir = dir.path().string()});
  ASSERT_TRUE(again.start()) << again.error();
  auto h = client(again.port());
  auto page = h.Get(authorizePath(standin::s256(kVerifier)));
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("Continue as Ada Lovelace"), std::string::npos);
  // Grace must survive too: saving Ada may not replace the accounts already in the file.
  EXPECT_NE(page->body.find("Continue as Grace Hopper"), std::string::npos);
}

}  // namespace
