// The HTTP client against a real server on loopback: answers good and bad, and stopping at once.
#include "platform/net/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/engine_fixture.h"
#include "net/test_server.h"
#include "platform/net/log_safe.h"

namespace {

using Fetcher = enginetest::Awaiter<net::HttpResult>;

// Members are destroyed in reverse order, so the client goes first, while the engine and the
// server it works with still exist.
struct HttpClientTest : ::testing::Test {
  nettest::TestServer server;
  enginetest::Bare bare;
  engine::Engine& e = *bare.engine;
  Fetcher* fetcher = nullptr;
  // Short timeouts so the slow answer fails fast.
  net::HttpSettings settings{.connectTimeout = 2, .totalTimeout = 0.5, .maxRedirects = 3};
  // The client is optional so that SetUp can build it once the scene is loaded and a test can
  // close it early with reset().
  std::optional<net::HttpClient> http;

  void SetUp() override {
    e.registerScene("A", [&](engine::Engine& en) { fetcher = &en.create("fetcher").add<Fetcher>(); });
    e.loadSceneNow("A");
    http.emplace(e.answers(), nullptr, settings);
  }
  // Frames until the answer is in, at most ten seconds of real time.
  net::HttpResult fetch(net::HttpRequest request) {
    // An answer left from an earlier fetch would end the loop below before the new one arrived.
    fetcher->got.reset();
    fetcher->start(fetcher->get(http->fetch(std::move(request))));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fetcher->got && std::chrono::steady_clock::now() < deadline) {
      // The wait sleeps until an answer comes or 0.05 seconds pass. The frame then lets the
      // waiting sequence resume and fill in got, so both calls are needed.
      e.answers()->waitFor(0.05);
      e.frame(1.0f / 60);
    }
    EXPECT_TRUE(fetcher->got.has_value()) << "no answer within ten seconds";
    // The check above does not end the function, so a missing answer is replaced by a failed
    // result instead of reading an empty optional.
    return fetcher->got.value_or(net::HttpResult{0, {}, "no answer"});
  }
};

TEST_F(HttpClientTest, GoodAnswerCarriesStatusAndBody) {
  const net::HttpResult r = fetch(net::HttpRequest::get(server.url("/ok")));
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"({"id":"7"})");
}

TEST_F(HttpClientTest, HeadersAndPostBodyGoOut) {
  EXPECT_EQ(fetch(net::HttpRequest::get(server.url("/echo-auth")).header("Authorization: Bearer abc")).body,
            "Bearer abc");
  const net::HttpResult r = fetch(net::HttpRequest::post(server.url("/echo"), "code=1&verifier=2"));
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, "code=1&verifier=2");
}

TEST_F(HttpClientTest, BadAnswersEndInAnErrorAndNoBody) {
  struct Case {
    const char* name;
    std::string path;
    std::size_t maxBody;
    int status;         // expected; -1: any
    const char* error;  // part of the error text
  };
  // The cap is 1048576 bytes, and the first two big bodies are one byte longer. One announces its
  // length and the other comes in chunks, where the excess shows only as the data arrives.
  const std::size_t cap = net::kJsonBodyCap;
  const std::vector<Case> cases = {
      {"status 500", "/status500", cap, 500, "status 500"},
      {"body over the cap, length given", "/big?n=" + std::to_string(cap + 1), cap, -1, "larger than 1048576 bytes"},
      {"body over the cap, chunked", "/big-chunked?n=" + std::to_string(cap + 1), cap, -1, "larger than"},
      {"body over a cap set for the request", "/big?n=101", 100, -1, "larger than 100 bytes"},
      {"slower than the total timeout", "/slow", cap, -1, "no answer in time"},
      {"redirect to ftp", "/to-ftp", cap, -1, "only http and https"},
      {"redirect to a file", "/to-file", cap, -1, "only http and https"},
      {"four redirects", "/hops?n=4", cap, -1, "more than 3 redirects"},
      {"connection closed halfway", "/cut", cap, -1, ""},
      {"not http at all", "", cap, 0, "only http and https"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string url = c.path.empty() ? "file:///etc/passwd" : server.url(c.path);
    const net::HttpResult r = fetch(net::HttpRequest::get(url).cap(c.maxBody));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    // A status of -1 is not compared: the failure may come after a status line was already
    // received. The file address expects 0 because no HTTP answer exists for it.
    if (c.status >= 0) {
      EXPECT_EQ(r.status, c.status);
    }
    // The 500 is a complete answer, so its body is left unchecked. In the other cases a body would
    // be a fragment that a caller could mistake for data.
    if (c.status != 500) {
      EXPECT_TRUE(r.body.empty()) << "no partial body";
    }
  }
}

// A value with a CR or LF in it (a token from a hostile server, say) would add header lines of
// that server's choosing to the request; such a request is never sent.
TEST_F(HttpClientTest, ALineBreakInAHeaderOrAddressIsRefusedBeforeAnythingIsSent) {
  // The NUL case gives its length explicitly because a string built from the literal alone would
  // end before the NUL: 23 characters and the NUL make 24.
  const struct {
    const char* what;
    std::string header;
    std::string path;
  } cases[] = {
      {"CR LF in a token", "Authorization: Bearer T\r\nX-Injected: yes", "/headers"},
      {"a lone LF", "Authorization: Bearer T\nX-Injected: yes", "/headers"},
      {"a NUL", std::string("Authorization: Bearer T\0X", 24), "/headers"},
      {"CR LF in the address", "Accept: */*", "/headers?x=1\r\nX-Injected:%20yes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const net::HttpResult r = fetch(net::HttpRequest::get(server.url(c.path)).header(c.header));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("control character"), std::string::npos) << r.error;
  }
  // The same server is used for all four cases, so a single request getting through would show in
  // this count.
  EXPECT_EQ(server.headerVisits(), 0) << "nothing reached the server";
}

// A POST's body may hold a secret (the sign-in's code and verifier): a 307 to another server
// does not carry it there.
TEST_F(HttpClientTest, APostFollowsNoRedirect) {
  // A second server on its own port stands for the other host, and its echo counter shows whether
  // the POST was repeated there.
  nettest::TestServer elsewhere;
  const net::HttpResult r = fetch(
      net::HttpRequest::post(server.url("/moved?to=" + elsewhere.url("/echo")), "code=C0DE&code_verifier=V3RIFIER"));
  EXPECT_FALSE(r.ok());
  // The redirect itself is handed back as a failed result with its status, so the caller can tell
  // it from a connection error.
  EXPECT_EQ(r.status, 307);
  EXPECT_EQ(elsewhere.echoes(), 0) << "the code went where the redirect pointed";
  EXPECT_EQ(r.body, "");
}

// Both limits are inclusive. Three redirects pass where the test above has four fail, and 100
// bytes pass a cap of 100 where 101 do not.
TEST_F(HttpClientTest, ExactlyThreeRedirectsAndABodyAtTheCapAreFine) {
  EXPECT_EQ(fetch(net::HttpRequest::get(server.url("/hops?n=3"))).body, "arrived");
  const net::HttpResult r = fetch(net::HttpRequest::get(server.url("/big?n=100")).cap(100));
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body.size(), 100u);
}

TEST_F(HttpClientTest, NothingListeningIsAnError) {
  // A port the system just handed out and took back: nobody listens there.
  int freePort = 0;
  {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which asks the system to pick a free one.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // bind does not report the chosen port, so it is read back here and converted from network
    // byte order below.
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    freePort = ntohs(addr.sin_port);
    // The socket never listened and is closed before the request, so the connection is refused.
    close(fd);
  }
  const net::HttpResult r = fetch(net::HttpRequest::get("http://127.0.0.1:" + std::to_string(freePort) + "/x"));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("connect"), std::string::npos) << r.error;
  // A timeout would also give status 0, so the text is checked to tell a refusal from a wait that
  // ran out.
  EXPECT_EQ(r.error.find("in time"), std::string::npos) << "refused at once, not timed out: " << r.error;
}

TEST_F(HttpClientTest, ErrorTextsCarryNoQuery) {
  // The path answers with status 500 so that there is an error text to search. The two values
  // stand in the query, which must be cut from it.
  const net::HttpResult r = fetch(net::HttpRequest::get(server.url("/status500?access_token=SECRET&code=C0DE")));
  EXPECT_EQ(r.error.find("SECRET"), std::string::npos);
  EXPECT_EQ(r.error.find("C0DE"), std::string::npos);
}

TEST_F(HttpClientTest, ClosingTheClientCancelsWhatIsInFlightWithoutWaitingForTheServer) {
  // The request is started directly because fetch() would wait for the answer, and the client has
  // to close while it is still pending.
  fetcher->start(fetcher->get(http->fetch(net::HttpRequest::get(server.url("/slow")))));
  http.reset();  // the server would answer in three seconds
  // The cancellation reaches the sequence through a frame. Three frames without waiting take far
  // less than the 0.5 second timeout, so the error must come from the closing.
  for (int i = 0; i < 3 && !fetcher->got; ++i) e.frame(1.0f / 60);
  ASSERT_TRUE(fetcher->got.has_value()) << "the cancellation is answered at once";
  EXPECT_EQ(fetcher->got->error, "cancelled");
}

TEST_F(HttpClientTest, AnswerForARemovedObjectIsDropped) {
  fetcher->start(fetcher->get(http->fetch(net::HttpRequest::get(server.url("/ok")))));
  // The object goes while its request is still under way, so the answer arrives with no one left
  // to receive it.
  e.remove(fetcher->object());
  e.frame(1.0f / 60);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (e.answers()->outstanding() > 0 && std::chrono::steady_clock::now() < deadline) e.answers()->waitFor(0.05);
  // The request must still be counted as finished, even though its receiver is gone. Otherwise the
  // loop above would run to its five second deadline.
  EXPECT_EQ(e.answers()->outstanding(), 0);
  e.frame(1.0f / 60);  // the answer is dropped, nothing resumes
  EXPECT_EQ(e.runningSequences(), 0);
}

TEST(LogSafe, AddressesLoseQueryFragmentAndUserInfo) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : std::vector<Case>{
           {"https://graph.example/me/picture?type=large&access_token=T", "https://graph.example/me/picture"},
           {"http://user:pw@127.0.0.1:8080/token#frag", "http://127.0.0.1:8080/token"},
           {"http://127.0.0.1:9/cb?code=abc&state=s", "http://127.0.0.1:9/cb"},
           {"https://host", "https://host"},
           {"/relative?x=1", "/relative"},
       }) {
    EXPECT_EQ(net::forLog(c.in), c.out);
  }
  // Here the addresses stand inside a sentence. The closing quote and the space each end an
  // address and are kept, along with the words around it.
  EXPECT_EQ(net::scrubAddresses("Failed \"http://h/p?code=1\" then https://a:b@x/y?t=2 end"),
            "Failed \"http://h/p\" then https://x/y end");
}

}  // namespace
