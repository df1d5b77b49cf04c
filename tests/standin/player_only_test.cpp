// The stand-in as the game runs it, with a key only the game holds: no other program can list the
// accounts, answer a sign-in (the game's or one of its own), read a profile, a picture or the
// cloud, or post scores; and what it keeps on disk only the player can read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/temp_dir.h"
#include "platform/web_text/web_text.h"
#include "standin/crypto.h"
#include "standin/oauth_steps.h"
#include "standin/server.h"

namespace {

using namespace standin_test;

// Starts an in-process server that holds a key and checks what a caller gets with the key, without
// it, and with a page ticket. The fixture owns the server and its data folder; token() walks the
// whole sign-in, from the page through approval and redirect to the access token. The tests begin
// with that sign-in, because it leaves an account behind whose name could leak. The route, page
// and picture tests set refused requests beside one that succeeds, so a server that refused
// everything would fail them too.
const std::string kKey = "the-game-and-the-stand-in-alone-0123456789";

class PlayerOnly : public testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs against a port that was
  // never opened.
  void SetUp() override { ASSERT_TRUE(server.start()) << server.error(); }
  testing_support::TempDir dir;
  // Built from dir, so it must stay declared after it; destruction runs in reverse, and the server
  // goes before its folder does.
  standin::Server server{{.port = 0, .usersFile = {}, .dataDir = dir.file("services"), .key = kKey}};
  httplib::Client c() { return client(server.port()); }
  httplib::Headers keyed(const std::string& token = "") {
    httplib::Headers h{{standin::kKeyHeader, kKey}};
    // Without a token only the key is sent, which is what the code trade and the games sign-in
    // need.
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    return h;
  }
  std::string pagePath(const std::string& state, const std::string& ticket) {
    return authorizePath(standin::s256(kVerifier), kRedirect, state) + "&ticket=" + ticket;
  }
  // Binds the state, the challenge and the redirect under the key. pagePath must get the same
  // state, or the page answers 403.
  std::string ticket(const std::string& state) {
    return web_text::pageTicket(kKey, state, standin::s256(kVerifier), kRedirect);
  }
  // The game's way through: the page with its ticket, approved as Ada, and the code traded with the
  // key for a token.
  std::string token() {
    auto h = c();
    // The state is fixed and a ticket opens the page once, so a second token() on the same server
    // would stop here and return an empty string.
    auto page = h.Get(pagePath("st-1", ticket("st-1")));
    if (!page || page->status != 200) return {};
    auto answer = h.Post("/oauth/authorize", httplib::Params{{"request", requestIdIn(page->body)},
                                                             {"action", "approve"},
                                                             {"first_name", "Ada"},
                                                             {"last_name", "Lovelace"}});
    if (!answer || answer->status != 302) return {};
    const auto q = queryOf(answer->get_header_value("Location"));
    auto res = h.Post("/oauth/token", keyed(),
                      httplib::Params{{"grant_type", "authorization_code"},
                                      {"client_id", "hexspin"},
                                      {"code", q.at("code")},
                                      {"redirect_uri", kRedirect},
                                      {"code_verifier", kVerifier}});
    return res && res->status == 200 ? nlohmann::json::parse(res->body).value("access_token", "") : "";
  }
};

TEST_F(PlayerOnly, EveryRouteThatActsForThePlayerWantsTheKey) {
  // A working token, so that a 401 below is owed to the key alone; the cloud path is likewise
  // Ada's own child, which this token may read.
  const std::string t = token();
  ASSERT_FALSE(t.empty());
  auto h = c();
  const std::string scores = "/games/leaderboards/hxs-lb-points-0001/scores";
  const struct {
    const char* method;
    std::string path;
  } routes[] = {
      {"POST", "/oauth/token"},
      {"GET", "/graph/me?fields=id,first_name"},
      {"GET", "/graph/me/picture"},
      {"GET", "/cloud/users/" + standin::accountId("Ada", "Lovelace") + ".json"},
      {"POST", "/games/signin"},
      {"GET", "/games/achievements"},
      {"GET", scores},
      {"POST", scores},
      {"GET", "/ads/rewarded/hexspin-rewarded-level"},
  };
  for (const auto& r : routes) {
    // The empty string stands for sending no key header at all, not for a header with an empty
    // value.
    for (const std::string key : {"", "a-wrong-key-of-the-same-kind-0123456789ab"}) {
      SCOPED_TRACE(std::string(r.method) + " " + r.path + (key.empty() ? " without a key" : " with a wrong key"));
      httplib::Headers headers{{"Authorization", "Bearer " + t}};
      if (!key.empty()) headers.emplace(standin::kKeyHeader, key);
      auto res = std::string(r.method) == "GET" ? h.Get(r.path, headers)
                                                : h.Post(r.path, headers, R"({"score":1})", "application/json");
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, 401);
      EXPECT_EQ(res->body.find("Ada"), std::string::npos);
    }
  }
  // The counterpart of the loop: the same token passes once the key is there, so the refusals were
  // not caused by a bad token.
  auto me = h.Get("/graph/me?fields=first_name", keyed(t));
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 200) << "with the key, the same request is answered";
  EXPECT_NE(me->body.find("Ada"), std::string::npos);
}

// The page lists the accounts and answers a sign-in: it opens only with the ticket the game makes
// for its own request, once.
TEST_F(PlayerOnly, TheSignInPageOpensOnlyWithTheTicketOfItsOwnRequestAndOnce) {
  ASSERT_FALSE(token().empty());  // Ada is an account now
  auto h = c();
  // Each row spoils one thing: the ticket is absent, or its state, key or redirect differs from
  // that of the request.
  const struct {
    const char* what;
    std::string path;
  } refused[] = {
      {"no ticket", authorizePath(standin::s256(kVerifier), kRedirect, "st-2")},
      {"the ticket of another state", pagePath("st-2", ticket("st-3"))},
      {"a ticket made with another key",
       pagePath("st-2", web_text::pageTicket("another-key-0123456789", "st-2", standin::s256(kVerifier), kRedirect))},
      {"the ticket of another redirect",
       authorizePath(standin::s256(kVerifier), "http://127.0.0.1:1/callback", "st-2") + "&ticket=" + ticket("st-2")},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    auto page = h.Get(r.path);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 403);
    EXPECT_EQ(page->body.find("Lovelace"), std::string::npos) << "no account is listed";
  }
  // The four refusals above asked for st-2 as well, so this 200 also shows that a refused try does
  // not use up the right ticket.
  auto first = h.Get(pagePath("st-2", ticket("st-2")));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200);
  EXPECT_NE(first->body.find("Lovelace"), std::string::npos);
  auto second = h.Get(pagePath("st-2", ticket("st-2")));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->status, 403) << "a ticket read from somewhere opens nothing once used";
}

TEST_F(PlayerOnly, APictureIsFoundOnlyByTheNameTheGraphGives) {
  const std::string t = token();
  auto h = c();
  auto answer = h.Get("/graph/me/picture?type=large", keyed(t));
  ASSERT_TRUE(answer);
  const std::string url = nlohmann::json::parse(answer->body)["data"]["url"];
  // Cuts off scheme and host, since the client already has them. The picture is then fetched
  // without the key: its name is all that is asked for.
  const std::string path = url.substr(url.find("/pictures/"));
  auto picture = h.Get(path);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  // The id follows from first and last name, so anyone who knows the name could work it out; it
  // must not lead to the picture.
  auto byId = h.Get("/pictures/" + standin::accountId("Ada", "Lovelace") + "/200.png");
  ASSERT_TRUE(byId);
  EXPECT_EQ(byId->status, 404);
}

TEST_F(PlayerOnly, ItsFilesAreThePlayersAlone) {
  ASSERT_FALSE(token().empty());  // accounts.json written
  auto h = c();
  auto in = h.Post("/games/signin", keyed(), "{}", "application/json");  // games.db in use
  ASSERT_TRUE(in);
  ASSERT_EQ(in->status, 200);
  struct stat st {};
  ASSERT_EQ(stat(dir.file("services").c_str(), &st), 0);
  // st_mode also holds the file type, so it is masked down to the permission bits before
  // comparing.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (const char* name : {"accounts.json", "games.db"}) {
    ASSERT_EQ(stat(dir.file(std::string("services/") + name).c_str(), &st), 0) << name;
    // Looks at the group and other bits only: 0600 gives 0 and passes, 0644 gives 044 and fails.
    EXPECT_EQ(st.st_mode & 077, 0u) << name;
  }
}

}  // namespace
