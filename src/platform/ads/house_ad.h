// One short house ad as the ad server describes it, read with every field checked.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ads/rewarded_ads.h"
#include "platform/result.h"

namespace ads {

struct HouseAd {
  std::string id;
  std::string title;
  std::string tagline;
  std::uint32_t colour = 0x56B4E9FF;  // 0xRRGGBBAA
  double seconds = 5;                 // the countdown to the reward
  double closeAfter = 2;              // the close button shows this early
  Reward reward;
};

platform::Result<HouseAd> parseHouseAd(const std::string& body);

}  // namespace ads
