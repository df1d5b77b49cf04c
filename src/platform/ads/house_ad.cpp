// Reading the ad server's answer: texts cut short, times kept within reason.
#include "platform/ads/house_ad.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/online/answer_fields.h"

namespace ads {

namespace {

// Turns the ad server's JSON body into a HouseAd. Only a body that is not a JSON object is an
// error; a missing or unusable field gets a default, so one bad field does not lose the whole ad.
constexpr std::size_t kMaxText = 48;
constexpr double kMaxSeconds = 30;

std::string text(const nlohmann::json& j, const char* key, const char* fallback) {
  const std::string* s = online::textAt(j, key);
  if (s == nullptr || s->empty()) return fallback;
  return online::cutUtf8(*s, kMaxText);  // never through the middle of a character
}

double number(const nlohmann::json& j, const char* key, double fallback) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return fallback;
  const double v = it->get<double>();
  return std::isfinite(v) ? v : fallback;
}

}  // namespace

platform::Result<HouseAd> parseHouseAd(const std::string& body) {
  const auto j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return platform::Error{"the ad is not a JSON object"};
  HouseAd ad;
  ad.id = text(j, "ad_id", "");
  ad.title = text(j, "title", "A short video");
  ad.tagline = text(j, "tagline", "");
  const std::string colour = text(j, "colour", "");
  // The form is checked first because std::stoul throws on text without digits. "#56B4E9" is
  // shifted up 8 bits and gets a full alpha byte, 0x56B4E9FF.
  if (colour.size() == 7 && colour[0] == '#' &&
      colour.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
    ad.colour = (static_cast<std::uint32_t>(std::stoul(colour.substr(1), nullptr, 16)) << 8) | 0xFF;
  ad.seconds = std::clamp(number(j, "seconds", 5), 1.0, kMaxSeconds);
  // Clamped after seconds, whose lower bound of 1 keeps this range valid: with seconds 3, a
  // close_after of 10 becomes 3.
  ad.closeAfter = std::clamp(number(j, "close_after", 2), 0.0, ad.seconds);
  if (const auto r = j.find("reward"); r != j.end() && r->is_object()) {
    ad.reward.type = text(*r, "type", "reward");
    ad.reward.amount = number(*r, "amount", 1);
  }
  return ad;
}

}  // namespace ads
