// The web build served beside the services: the page's types, the isolation headers on every
// answer, the service worker always checked again, and nothing outside the folder.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

#include "platform/temp_dir.h"
#include "standin/server.h"
#include "standin/services_process.h"

namespace {

using testing_support::TempDir;
using testing_support::writeBytes;

// Serves a small made-up web build from a temporary folder and checks the answers over HTTP:
// types, bytes, headers, paths and the key. Each test builds a PageFolder or an empty TempDir,
// turns a path into options here, starts a server on them and asks through clientOf. The folder is
// declared before the server, so the files are there for as long as it runs. The tests of a
// missing folder and of no folder at all mark the two ends: the first stops the start, the second
// leaves only the services.
standin::Options serving(const std::string& dir) {
  standin::Options options;
  options.staticDir = dir;
  return options;
}

// A folder with a page's files, and a file beside it that must stay out of reach.
struct PageFolder {
  TempDir dir;
  std::string page;
  // Uses dir, so page has to stay declared after it.
  PageFolder() : page(dir.file("page")) {
    std::filesystem::create_directories(page + "/icons");
    writeBytes(page + "/index.html", "<!doctype html><title>hexspin</title>");
    writeBytes(page + "/sw.js", "self.addEventListener('fetch', () => {});");
    writeBytes(page + "/hexspin.js", "var Module;");
    // The length is given because the text starts with a zero byte; without it the string would
    // end up empty.
    writeBytes(page + "/hexspin.wasm", std::string("\0asm\1\0\0\0", 8));
    writeBytes(page + "/hexspin.data", "fonts");
    writeBytes(page + "/manifest.webmanifest", "{\"name\": \"hexspin\"}");
    writeBytes(page + "/icons/icon-192.png", "\x89PNG");
    // Lies one level above the page, where a path that climbs out would land.
    writeBytes(dir.file("secret.txt"), "not for the page");
  }
};

// The timeouts turn a server that hangs into a failed request instead of a test that never ends.
httplib::Client clientOf(const standin::Server& server) {
  httplib::Client client("127.0.0.1", server.port());
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(5, 0);
  return client;
}

TEST(StandinStaticFiles, EachFileComesWithItsTypeAndThePageIsTheFolderItself) {
  PageFolder folder;
  standin::Server server(serving(folder.page));
  ASSERT_TRUE(server.start()) << server.error();
  auto client = clientOf(server);
  // A null body means only status and type are compared. The first row shows that the bare folder
  // address gives index.html.
  const struct {
    const char* path;
    const char* type;
    const char* body;
  } cases[] = {
      {"/", "text/html; charset=utf-8", "<!doctype html><title>hexspin</title>"},
      {"/index.html", "text/html; charset=utf-8", nullptr},
      {"/hexspin.js", "text/javascript; charset=utf-8", "var Module;"},
      {"/hexspin.wasm", "application/wasm", nullptr},
      {"/hexspin.data", "application/octet-stream", "fonts"},
      {"/manifest.webmanifest", "application/manifest+json", nullptr},
      {"/icons/icon-192.png", "image/png", nullptr},
      {"/sw.js", "text/javascript; charset=utf-8", nullptr},
  };
  for (const auto& c : cases) {
    auto res = client.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 200) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
    if (c.body) {
      EXPECT_EQ(res->body, c.body) << c.path;
    }
  }
}

// Compressing a file for each request (httplib would, for a text file and a browser that accepts
// it) cost a quarter second for the game's script: the files go out byte for byte, in one piece or
// in the part a browser asks for.
TEST(StandinStaticFiles, FilesGoOutAsTheyAreEvenToABrowserThatTakesThemCompressed) {
  PageFolder folder;
  std::string script;
  // Long and repetitive, so it is just the kind of text a server would gain from compressing.
  for (int i = 0; i < 2000; ++i) script += "var line" + std::to_string(i) + " = 'the same words again';\n";
  writeBytes(folder.page + "/hexspin.js", script);
  standin::Server server(serving(folder.page));
  ASSERT_TRUE(server.start()) << server.error();
  auto client = clientOf(server);
  // Otherwise the client would unpack a compressed body itself, and the comparison with the script
  // could pass all the same.
  client.set_decompress(false);
  const httplib::Headers compressed{{"Accept-Encoding", "gzip, deflate, br"}};
  for (const char* path : {"/hexspin.js", "/", "/sw.js", "/manifest.webmanifest"}) {
    auto res = client.Get(path, compressed);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200) << path;
    EXPECT_EQ(res->get_header_value("Content-Encoding"), "") << path;
    // The header must not be added twice, once by the file code and once by the library.
    EXPECT_EQ(res->get_header_value_count("Content-Type"), 1u) << path;
  }
  auto whole = client.Get("/hexspin.js", compressed);
  ASSERT_TRUE(whole);
  // Compared as a bool so that a failure prints two sizes and not the whole script.
  EXPECT_TRUE(whole->body == script) << whole->body.size() << " bytes, not the file's " << script.size();
  EXPECT_EQ(whole->get_header_value("Content-Length"), std::to_string(script.size()));
  // Both ends of a range count, so 4-13 is ten bytes, here "line0 = 't" from the first line, and
  // matches substr(4, 10).
  auto part = client.Get("/hexspin.js", {{"Accept-Encoding", "br"}, {"Range", "bytes=4-13"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body, script.substr(4, 10));
}

TEST(StandinStaticFiles, EveryAnswerIsolatesThePageAndOnlyTheServiceWorkerIsAlwaysCheckedAgain) {
  PageFolder folder;
  standin::Server server(serving(folder.page));
  ASSERT_TRUE(server.start()) << server.error();
  auto client = clientOf(server);
  // Files, a service's route and a miss alike: a page loses its isolation on any answer without them.
  for (const char* path : {"/", "/hexspin.wasm", "/sw.js", "/oauth/authorize?client_id=other", "/no/such/file"}) {
    auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->get_header_value("Cross-Origin-Opener-Policy"), "same-origin") << path;
    EXPECT_EQ(res->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp") << path;
  }
  EXPECT_EQ(client.Get("/sw.js")->get_header_value("Cache-Control"), "no-cache");
  // A header that is absent reads as an empty string: other files carry no caching rule.
  EXPECT_EQ(client.Get("/hexspin.wasm")->get_header_value("Cache-Control"), "");
}

TEST(StandinStaticFiles, ThePathsThatClimbOutOfTheFolderReachNothing) {
  PageFolder folder;
  standin::Server server(serving(folder.page));
  ASSERT_TRUE(server.start()) << server.error();
  auto client = clientOf(server);
  // The same climb in several spellings: plain, with encoded dots in either case, with an encoded
  // slash, from a subfolder and after a double slash. From icons it takes two steps up to reach
  // secret.txt.
  for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/icons/../../secret.txt",
                           "/icons/%2E%2E/%2E%2E/secret.txt", "/..%2fsecret.txt", "//../secret.txt"}) {
    auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_NE(res->status, 200) << path;
    EXPECT_EQ(res->body.find("not for the page"), std::string::npos) << path;
  }
}

TEST(StandinStaticFiles, ThePageLoadsWithoutTheKeyAndOnlyItsOwnOriginIsGivenTheKey) {
  PageFolder folder;
  auto options = serving(folder.page);
  options.key = "the-game-alone";
  standin::Server server(options);
  ASSERT_TRUE(server.start()) << server.error();
  auto client = clientOf(server);
  for (const char* path : {"/", "/hexspin.wasm", "/icons/icon-192.png"}) {
    auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200) << path;
  }
  // The services still want the key; a file that is not there is no way round it.
  for (const char* path : {"/games/player", "/no/such/file", "/../secret.txt"}) {
    // A missing file gets 401 and not 404, so without the key a caller can't tell a miss from a
    // service's route.
    auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 401) << path;
  }
  // Browsers set Sec-Fetch-Site themselves and page scripts can't change it. A page on another
  // port of this host counts as same-site but not as same-origin, so it is refused; the null row
  // sends no header.
  const struct {
    const char* site;
    int status;
    const char* body;
  } asks[] = {{"same-origin", 200, "the-game-alone"},
              {"cross-site", 403, nullptr},
              {"same-site", 403, nullptr},
              {nullptr, 403, nullptr}};
  for (const auto& a : asks) {
    httplib::Headers headers;
    if (a.site) headers.emplace("Sec-Fetch-Site", a.site);
    auto res = client.Get("/services-key", headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, a.status) << (a.site ? a.site : "none");
    // Holds for refusals too, so neither the key nor a 403 is kept in a cache.
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
    if (a.body) {
      EXPECT_EQ(res->body, a.body);
    } else {
      EXPECT_EQ(res->body.find("the-game-alone"), std::string::npos);
    }
  }
}

TEST(StandinStaticFiles, AFolderThatIsNotThereStopsTheStartAndTheProgramSaysSo) {
  TempDir dir;
  standin::Server server(serving(dir.file("missing")));
  EXPECT_FALSE(server.start());
  EXPECT_NE(server.error().find(dir.file("missing")), std::string::npos) << server.error();

  // The same fault through the program: no listening line, so port 0, and exit code 2.
  standin_test::ServicesProcess program({"--static", dir.file("missing")});
  EXPECT_EQ(program.port(), 0) << program.firstLine();
  EXPECT_EQ(program.stop(), 2);
}

TEST(StandinStaticFiles, WithoutAFolderTheServicesServeNoFiles) {
  PageFolder folder;
  // The folder exists but is not passed on, so the root has nothing to serve.
  standin::Server server({});
  ASSERT_TRUE(server.start()) << server.error();
  auto res = clientOf(server).Get("/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

}  // namespace
