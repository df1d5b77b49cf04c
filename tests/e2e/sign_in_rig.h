// The sign-in through the real binary: hexspin-services on a free port, a services.json naming it,
// and a headless run of the "SignUp" screen with a script.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hexspin_process.h"
#include "platform/temp_dir.h"
#include "standin/crypto.h"
#include "standin/services_process.h"

namespace e2e {

struct SignInRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // the script's answers
  std::string log;                 // the game's log (standard error)
  std::string all() const { return joined(lines) + "\n--- log ---\n" + log; }
  std::optional<std::string> user() const { return storedText(lines, "user"); }
  std::vector<std::string> users() const { return storedTexts(lines, "user"); }
  bool logged(const std::string& line) const { return ("\n" + log).find("\n" + line + "\n") != std::string::npos; }
};

// A local record with some progress: 3 lives, 120 points, two planets.
inline const std::string kLocalRecord =
    R"({"id":"local-guid","lifes":3,"name":"","lastName":"","points":120,"patternPlanet":0,"email":"old@example.com",)"
    R"("planetDTO":[{"planetNumber":0,"levelDTOs":[{"score":40,"levelNumber":0,"cantStar":3}],"hasFinished":false},)"
    R"({"planetNumber":1,"levelDTOs":[],"hasFinished":false}],"pictureURL":""})";

class SignInRig {
 public:
  // `users`: the cloud node's seed (id -> record text); `accounts`: accounts.json of the stand-in.
  explicit SignInRig(const nlohmann::json& users = nlohmann::json::object(), const std::string& accounts = "")
      : services_(seed(users, accounts)) {
    EXPECT_GT(services_.port(), 0) << "hexspin-services did not start: " << services_.firstLine();
  }

  int port() const { return services_.port(); }
  std::string standIn() const { return services_.url(); }
  const testing_support::TempDir& dir() const { return dir_; }

  // services.json: the stand-in for everything unless `graph` or `database` say otherwise.
  void settings(const std::string& graph = "", const std::string& database = "", double timeoutSeconds = 0) {
    nlohmann::json s = {{"appId", "hexspin"},
                        {"social",
                         {{"authorize", standIn() + "/oauth/authorize"},
                          {"token", standIn() + "/oauth/token"},
                          {"graph", graph.empty() ? standIn() + "/graph" : graph}}},
                        {"cloud", {{"database", database.empty() ? standIn() + "/cloud" : database}}},
                        {"keyFile", dir_.file("standin/service.key")}};
    if (timeoutSeconds > 0) s["timeoutSeconds"] = timeoutSeconds;
    testing_support::writeBytes(dir_.file("services.json"), s.dump());
  }

  // Runs the script on "SignUp" (the local record stored first when one is given).
  SignInRun run(const std::string& script, const std::string& localRecord = kLocalRecord) {
    std::string text = "wait 0.2\n";
    if (!localRecord.empty()) text += "set text user " + localRecord + "\n";
    text += script;
    testing_support::writeBytes(dir_.file("sign-in.script"), text);
    if (!std::filesystem::exists(dir_.file("services.json"))) settings();
    const Finished f = e2e::run({"--headless", "--store", dir_.file("data"), "--services", dir_.file("services.json"),
                                 "--scene", "SignUp", "--script", dir_.file("sign-in.script")});
    return {f.exitCode, f.outLines(), f.err};
  }

 private:
  std::vector<std::string> seed(const nlohmann::json& users, const std::string& accounts) {
    testing_support::writeBytes(dir_.file("users.json"), users.dump());
    std::filesystem::create_directories(dir_.file("standin"));
    if (!accounts.empty()) testing_support::writeBytes(dir_.file("standin/accounts.json"), accounts);
    return {"--users", dir_.file("users.json"), "--data", dir_.file("standin")};
  }

  testing_support::TempDir dir_;
  standin_test::ServicesProcess services_;
};

inline std::string adaId() { return standin::accountId("Ada", "Lovelace"); }

}  // namespace e2e
