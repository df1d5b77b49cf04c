// The stand-in server's life: in-process start and stop on a free port, the program's first line,
// and a seed that cannot be used.
#include "standin/server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/temp_dir.h"
#include "standin/services_process.h"

namespace {

using testing_support::TempDir;

// Checks how the server starts, reports failure and ends, first as an object in this process and
// then as a child program run by ServicesProcess. The child's port is read from its first line and
// stays 0 when that line is not the listening address, so a port of 0 means the program refused to
// start. stop() sends SIGTERM and gives the exit code.
TEST(StandinServer, InProcessItServesOnAFreeLoopbackPortUntilStopped) {
  standin::Server a({}), b({});
  ASSERT_TRUE(a.start()) << a.error();
  ASSERT_TRUE(b.start()) << b.error();
  EXPECT_GT(a.port(), 0);
  EXPECT_NE(a.port(), b.port());

  httplib::Client client("127.0.0.1", a.port());
  client.set_connection_timeout(2, 0);
  auto res = client.Get("/no/such/route");
  // Any HTTP answer proves the server is up; the 404 only shows that the route is unknown.
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);

  a.stop();
  a.stop();  // twice is harmless
  EXPECT_FALSE(client.Get("/no/such/route")) << "a stopped server answers nothing";
}

// Covers a file that is absent, JSON that breaks off, and valid JSON that is a list instead of an
// object.
TEST(StandinServer, ASeedThatCannotBeUsedStopsTheStartAndNamesTheFile) {
  TempDir dir;
  testing_support::writeBytes(dir.file("broken.json"), "{\"users\": ");
  testing_support::writeBytes(dir.file("list.json"), "[\"a\"]");
  for (const std::string name : {"missing.json", "broken.json", "list.json"}) {
    standin::Server server({.port = 0, .usersFile = dir.file(name), .dataDir = {}});
    EXPECT_FALSE(server.start()) << name;
    EXPECT_NE(server.error().find(dir.file(name)), std::string::npos) << server.error();
  }
}

TEST(StandinProgram, PrintsItsAddressFirstAndEndsCleanlyOnTerm) {
  standin_test::ServicesProcess services({"--open"});
  ASSERT_GT(services.port(), 0) << services.firstLine();
  httplib::Client client("127.0.0.1", services.port());
  client.set_connection_timeout(2, 0);
  EXPECT_TRUE(client.Get("/"));
  // A child killed by the signal would give -1, so 0 means it handled SIGTERM and exited by
  // itself.
  EXPECT_EQ(services.stop(), 0);
}

// --ad-fault UNIT=FAULT, as the help and the README write it, repeatable or with commas; anything
// else stops the program before it listens.
TEST(StandinProgram, AdFaultsAreTakenAsUnitEqualsFault) {
  standin_test::ServicesProcess services(
      {"--open", "--ad-fault", "empty=nofill", "--ad-fault", "broken=fail,late=slow", "--slow-seconds", "0"});
  ASSERT_GT(services.port(), 0) << services.firstLine();
  httplib::Client client("127.0.0.1", services.port());
  client.set_connection_timeout(2, 0);
  const struct {
    const char* unit;
    // A slow unit still gets its ad, here after a delay of 0 seconds, hence 200.
    int status;
  } units[] = {{"empty", 204}, {"broken", 500}, {"late", 200}, {"plain", 200}};
  for (const auto& u : units) {
    auto res = client.Get(std::string("/ads/rewarded/") + u.unit);
    ASSERT_TRUE(res) << u.unit;
    EXPECT_EQ(res->status, u.status) << u.unit;
  }
  // In turn: no equals sign, an unknown fault, an empty unit, and a slash in the unit.
  for (const char* bad : {"empty", "empty=sometimes", "=nofill", "a/b=fail"}) {
    standin_test::ServicesProcess refused({"--open", "--ad-fault", bad});
    EXPECT_EQ(refused.port(), 0) << bad;
    EXPECT_NE(refused.stop(), 0) << bad;
  }
}

}  // namespace
