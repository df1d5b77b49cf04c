// Reading services.json: every address must be http or https, the app id a plain text.
#include "platform/online/services_settings.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace platform {
namespace {

// HOME wins when it is set and not empty; otherwise the user database is asked. An empty result
// means neither knew a home directory.
std::string homeDir() {
  if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') return env;
  passwd entry{};
  passwd* found = nullptr;
  // The strings `entry` points to live in this buffer, so pw_dir is copied into the returned
  // string before the buffer goes.
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

bool isWebAddress(const nlohmann::json& v) {
  if (!v.is_string()) return false;
  const std::string s = v.get<std::string>();
  return (s.rfind("http://", 0) == 0 && s.size() > 7) || (s.rfind("https://", 0) == 0 && s.size() > 8);
}

// The address under `key` of `block`, or a reason in `problem`.
std::string address(const nlohmann::json& block, const char* blockName, const char* key, std::string& problem) {
  // The first problem sticks: later calls return an empty string and leave it alone, so a caller
  // can read several addresses in a row and check once at the end.
  if (!problem.empty()) return {};
  const auto it = block.find(key);
  if (it == block.end() || !isWebAddress(*it)) {
    problem = std::string("\"") + blockName + "." + key + "\" must be an http or https address";
    return {};
  }
  // With trailing slashes cut, a path that starts with '/' can be appended directly: "/db/"
  // becomes "/db", and "/users" then gives "/db/users".
  std::string s = it->get<std::string>();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// The services' key: one line of plain characters in a file no one but the player can read.
Result<std::string> readKeyFile(const std::string& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Error{file + " cannot be read"};
  // The mask covers every group and other permission bit: 0640 & 077 leaves 040 and is refused,
  // while 0600 and 0400 leave 0 and pass.
  if ((st.st_mode & 077) != 0) return Error{file + " can be read by others (it must be mode 0600)"};
  std::ifstream in(file, std::ios::binary);
  std::string key;
  // Just the first line counts, and an empty file fails here. The loop below cuts trailing spaces
  // and the '\r' of a file with Windows line ends.
  if (!in || !std::getline(in, key)) return Error{file + " cannot be read"};
  while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) key.pop_back();
  // 16 to 256 printable ASCII characters with no spaces, so a key placed in a header cannot break
  // its line.
  const bool plain = key.size() >= 16 && key.size() <= 256 &&
                     std::all_of(key.begin(), key.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
  if (!plain) return Error{file + " holds no key"};
  return key;
}

}  // namespace

// The games and ads addresses are the bare base because their call paths bring their own prefix,
// such as "/games/signin"; the others get theirs here. No ad units are set, and the timeout keeps
// its default.
ServicesSettings ServicesSettings::standIn(const std::string& baseUrl, const std::string& key,
                                           const std::string& appId) {
  ServicesSettings s;
  s.appId = appId;
  s.key = key;
  s.social = SocialAddresses{baseUrl + "/oauth/authorize", baseUrl + "/oauth/token", baseUrl + "/graph"};
  s.database = baseUrl + "/cloud";
  s.games = baseUrl;
  s.ads = baseUrl;
  return s;
}

std::vector<std::string> ServicesSettings::addresses() const {
  std::vector<std::string> out;
  if (social) out.insert(out.end(), {social->authorize, social->token, social->graph});
  // Each `a` points to an optional: *a tests whether the service is on, **a is its address.
  for (const auto* a : {&database, &games, &ads})
    if (*a) out.push_back(**a);
  return out;
}

std::string servicesFile(const std::string& option) {
  if (!option.empty()) return option;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask: "conf" falls through to the home
  // directory.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/hexspin/services.json";
  const std::string home = homeDir();
  // With no home directory known, the path is relative to the working directory.
  return (home.empty() ? std::string(".config") : home + "/.config") + "/hexspin/services.json";
}

// A block of the wrong type returns an error at once, while a bad address is kept in `problem`
// until the end. A file with both a bad address and an unusable key file therefore reports the key
// file.
Result<ServicesSettings> readServicesSettings(const std::string& file) {
  const std::string head = "services settings " + file + ": ";
  // A directory opens as a stream that reads nothing, which would pass for a file that is not JSON.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return Error{head + "is a directory, not a file"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{head + "cannot be read"};
  std::stringstream text;
  text << in.rdbuf();
  // An empty file is no read error; its empty text fails in the parser below as not JSON.
  if (in.bad()) return Error{head + "cannot be read"};
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) return Error{head + "is not JSON"};
  if (!json.is_object()) return Error{head + "is not a JSON object"};

  ServicesSettings s;
  const auto appId = json.find("appId");
  if (appId == json.end() || !appId->is_string() || appId->get<std::string>().empty()) {
    return Error{head + "\"appId\" must be a text"};
  }
  s.appId = appId->get<std::string>();
  std::string problem;
  if (const auto social = json.find("social"); social != json.end()) {
    if (!social->is_object()) return Error{head + "\"social\" must be an object"};
    SocialAddresses a;
    a.authorize = address(*social, "social", "authorize", problem);
    a.token = address(*social, "social", "token", problem);
    a.graph = address(*social, "social", "graph", problem);
    s.social = a;
  }
  if (const auto cloud = json.find("cloud"); cloud != json.end()) {
    if (!cloud->is_object()) return Error{head + "\"cloud\" must be an object"};
    s.database = address(*cloud, "cloud", "database", problem);
  }
  // Leaving the block out turns the service off, but an empty one is an error: "games": {} has no
  // "url", which address() reports.
  if (const auto games = json.find("games"); games != json.end()) {
    if (!games->is_object()) return Error{head + "\"games\" must be an object"};
    s.games = address(*games, "games", "url", problem);
  }
  if (const auto ads = json.find("ads"); ads != json.end()) {
    if (!ads->is_object()) return Error{head + "\"ads\" must be an object"};
    s.ads = address(*ads, "ads", "url", problem);
    if (const auto units = ads->find("units"); units != ads->end()) {
      if (!units->is_object()) return Error{head + "\"ads.units\" must be an object of texts"};
      for (const auto& [placement, id] : units->items()) {
        if (!id.is_string()) return Error{head + "\"ads.units." + placement + "\" must be a text"};
        s.adUnits[placement] = id.get<std::string>();
      }
    }
  }
  if (const auto t = json.find("timeoutSeconds"); t != json.end()) {
    // Tests of slow answers shorten it; nothing lengthens it (1e12 or 1e300 would lift it for good).
    if (!t->is_number() || t->get<double>() <= 0) return Error{head + "\"timeoutSeconds\" must be a positive number"};
    // 5 in the file gives 5 seconds; 60 gives the default of 20.
    s.timeoutSeconds = std::min(t->get<double>(), ServicesSettings::kDefaultTimeoutSeconds);
  }
  if (const auto keyFile = json.find("keyFile"); keyFile != json.end()) {
    if (!keyFile->is_string() || keyFile->get<std::string>().empty()) return Error{head + "\"keyFile\" must be a text"};
    auto key = readKeyFile(keyFile->get<std::string>());
    if (!key) return Error{head + "\"keyFile\" " + key.error()};
    s.key = std::move(key).value();
  }
  if (!problem.empty()) return Error{head + problem};
  return s;
}

}  // namespace platform
