// The advertising routes: one short house ad for a rewarded unit, or no fill, a failure or a slow
// answer when the stand-in is told so for that unit (the --ad-fault setting, or ?fault= on the
// request for trying by hand).
//
//   GET /ads/rewarded/UNIT[?fault=nofill|fail|slow]
//     200 {unit, ad_id, title, tagline, colour, seconds, close_after, reward: {type, amount}}
//     204 no fill; 500 failure; slow: the same answers after the slow delay
#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>

#include "standin/crypto.h"
#include "standin/routes.h"

namespace standin {
namespace {

struct HouseAd {
  const char* title;
  const char* tagline;
  const char* colour;  // #RRGGBB
};
constexpr HouseAd kHouseAds[] = {
    {"Star Postcards", "Send a planet to a friend", "#2FA37F"},
    {"Comet Kitchen", "Cook with stardust tonight", "#D55E00"},
    {"Moon Garden", "Grow glowing flowers on the Moon", "#56B4E9"},
};
constexpr double kAdSeconds = 5;   // the countdown to the reward
constexpr double kCloseAfter = 2;  // the close button shows this early
constexpr double kMaxSlow = 30;

}  // namespace

std::optional<std::pair<std::string, std::string>> parseAdFault(const std::string& item) {
  const auto eq = item.find('=');
  if (eq == std::string::npos || eq == 0 || eq > 64) return std::nullopt;
  std::string unit = item.substr(0, eq), fault = item.substr(eq + 1);
  const bool plain = std::all_of(unit.begin(), unit.end(),
                                 [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c == '-'; });
  if (!plain || (fault != "nofill" && fault != "fail" && fault != "slow")) return std::nullopt;
  return std::make_pair(std::move(unit), std::move(fault));
}

static std::string adFault(const Options& options, const httplib::Request& req, const std::string& unit) {
  if (req.has_param("fault")) return req.get_param_value("fault");
  const auto it = options.adFaults.find(unit);
  return it == options.adFaults.end() ? std::string() : it->second;
}

void addAdsRoutes(Server& server) {
  auto served = std::make_shared<std::atomic<unsigned>>(0);
  server.http().Get(R"(/ads/rewarded/([A-Za-z0-9_.-]{1,64}))", [&server, served](const httplib::Request& req,
                                                                                 httplib::Response& res) {
    const std::string unit = req.matches[1];
    const std::string fault = adFault(server.options(), req, unit);
    if (fault == "slow") {
      const double wait = std::clamp(server.options().slowSeconds, 0.0, kMaxSlow);
      std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(wait * 1000)));
    } else if (fault == "nofill") {
      res.status = 204;
      return;
    } else if (fault == "fail") {
      res.status = 500;
      res.set_content(nlohmann::json{{"error", "the ad server failed"}}.dump(), "application/json");
      return;
    } else if (!fault.empty()) {
      res.status = 400;
      res.set_content(nlohmann::json{{"error", "fault is nofill, fail or slow"}}.dump(), "application/json");
      return;
    }
    const HouseAd& ad = kHouseAds[served->fetch_add(1) % std::size(kHouseAds)];
    res.set_content(nlohmann::json{{"unit", unit},
                                   {"ad_id", randomToken(9)},
                                   {"title", ad.title},
                                   {"tagline", ad.tagline},
                                   {"colour", ad.colour},
                                   {"seconds", kAdSeconds},
                                   {"close_after", kCloseAfter},
                                   {"reward", {{"type", "reward"}, {"amount", 1}}}}
                        .dump(),
                    "application/json");
  });
}

}  // namespace standin
