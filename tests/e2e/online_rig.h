// The game services and the rewarded video through the real binary: hexspin-services on a free port
// (with the faults a test asks for), a services.json naming it, and a live `--script -` session.
#pragma once

#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "hexspin_process.h"
#include "platform/temp_dir.h"
#include "solver.h"
#include "standin/services_process.h"

namespace e2e {

inline std::string firstLineOf(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// A record of planet 0 with level 0 playable, `lives` lives and some progress to keep.
inline std::string recordWith(int lives) {
  return R"({"id":"0b7e6a52-3f1c-4a8e-9d2b-5c6f7a8b9c0d","lifes":)" + std::to_string(lives) +
         R"(,"name":"","lastName":"","points":120,"patternPlanet":0,"email":"",)"
         R"("planetDTO":[{"planetNumber":0,"levelDTOs":[{"score":0,"levelNumber":0,"cantStar":0}],"hasFinished":false}],)"
         R"("pictureURL":""})";
}

class OnlineRig {
 public:
  // `services`: more arguments of hexspin-services (--ad-fault ..., --player-name ...).
  explicit OnlineRig(std::vector<std::string> services = {}) : args_(withData(std::move(services))) { restart(); }
  std::string url() const { return services_->url(); }
  int port() const { return services_->port(); }
  // The services go away (their port then answers nothing) and come back on a new port with the
  // data they kept; the settings file follows them.
  void stop() { services_->stop(); }
  void restart() {
    services_.reset();
    services_.emplace(args_);
    // A stand-in that refused its arguments would leave every online test passing on silence.
    EXPECT_GT(services_->port(), 0) << "hexspin-services did not start: " << services_->firstLine();
    const std::string url = services_->url();
    const nlohmann::json s = {
        {"appId", "hexspin"}, {"games", {{"url", url}}}, {"ads", {{"url", url}}}, {"keyFile", keyFile()}};
    testing_support::writeBytes(dir_.file("services.json"), s.dump());
  }
  std::string dataDir() const { return dir_.file("standin"); }
  // The key hexspin-services keeps in its data and the game reads (services.json's "keyFile").
  std::string keyFile() const { return dir_.file("standin/service.key"); }
  std::string key() const { return firstLineOf(keyFile()); }
  std::string storeDir() const { return dir_.file("data"); }
  std::string settings() const { return dir_.file("services.json"); }

  // A live game: `record` stored, the tutorial marked done and `more` lines run by a first run,
  // then `scene`.
  std::unique_ptr<Session> open(const std::string& scene, const std::string& record, const std::string& more = "") {
    testing_support::writeBytes(dir_.file("setup.script"),
                                "set text user " + record + "\nset int hasTutorial 1\nset int SoundOn 0\n" + more);
    const Finished setup = e2e::run({"--headless", "--store", storeDir(), "--services", dir_.file("services.json"),
                                     "--script", dir_.file("setup.script")});
    EXPECT_EQ(setup.exitCode, 0) << setup.err;
    return std::make_unique<Session>(std::vector<std::string>{"--headless", "--store", storeDir(), "--seed", "5",
                                                              "--services", dir_.file("services.json"), "--scene",
                                                              scene});
  }

 private:
  std::vector<std::string> withData(std::vector<std::string> args) {
    std::filesystem::create_directories(dir_.file("standin"));
    args.insert(args.begin(), {"--data", dir_.file("standin")});
    return args;
  }
  testing_support::TempDir dir_;
  std::vector<std::string> args_;
  std::optional<standin_test::ServicesProcess> services_;
};

// Sends a line that must pass; the printed lines.
inline std::vector<std::string> must(const Send& send, const std::string& line) {
  const Reply r = send(line);
  EXPECT_TRUE(r.ok()) << line << " -> " << r.status;
  return r.lines;
}

// From the map, into level 1 and through its moves until the offer panel (or, with the video used,
// the lose panel) shows; false when it never did.
inline bool runOutOfMoves(const Send& send, const std::string& panel = "WinMovesObject") {
  for (int i = 0; i < 80; ++i) {
    const Reply seen = send("print " + panel);
    if (!seen.ok()) return false;
    if (!seen.lines.empty() && seen.lines[0].rfind(panel + " shown", 0) == 0) return true;
    if (!send("tap rotate13").ok()) return false;
    send("wait 0.6");
  }
  return false;
}

// The local player of the stand-in signs in and posts `score`, with the stand-in's key.
inline bool postScore(int port, const std::string& key, long long score) {
  httplib::Client h("127.0.0.1", port);
  auto in = h.Post("/games/signin", {{"X-Hexspin-Key", key}}, "{}", "application/json");
  if (!in || in->status != 200) return false;
  const auto token = nlohmann::json::parse(in->body)["token"].get<std::string>();
  auto res = h.Post("/games/leaderboards/hxs-lb-points-0001/scores",
                    {{"Authorization", "Bearer " + token}, {"X-Hexspin-Key", key}},
                    nlohmann::json{{"score", score}}.dump(), "application/json");
  return res && res->status == 200;
}

}  // namespace e2e
