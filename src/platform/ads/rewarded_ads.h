// The rewarded-video advertising network as the game sees it: initialise, one ad per unit id,
// the reward event, a request, load, is-loaded and show.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/log.h"

namespace ads {

// What the network hands over with an earned reward; the game reads neither field.
struct Reward {
  std::string type;
  double amount = 0;
};

// A request with no targeting and no keywords.
struct AdRequest {};
class AdRequestBuilder {
 public:
  AdRequest Build() const { return {}; }
};

struct InitializationStatus {
  bool ready = false;
};

// Where one ad stands; only the buttons' look reads it (the game's rules use isLoaded alone).
enum class AdState { Idle, Loading, Loaded, NoFill, Failed, Showing, Rewarded, Closed };

using RewardHandler = std::function<void(const void* sender, const Reward& reward)>;

// One video of one ad unit. It is used up once shown; a failed load is not retried.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  // The handler runs when the player has watched far enough to earn the reward, on the network's
  // own thread, outside the frame calls. Once this handle is destroyed the handler is never
  // called again (a call under way finishes first).
  virtual void OnUserEarnedReward(RewardHandler handler) = 0;
  // Fetches the video in the background.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Plays the video over the game; does nothing unless loaded.
  virtual void Show() = 0;
  virtual AdState state() const = 0;
};

class AdsNetwork {
 public:
  virtual ~AdsNetwork() = default;
  // Prepares the network; `done` is called later on the main loop (its status may be ignored).
  virtual void Initialize(std::function<void(const InitializationStatus&)> done) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

// The run's advertising network, as a phone's SDK is one per app (online::Clients), or none.
std::shared_ptr<AdsNetwork> network();

// A component's video: initialises the installed network, makes `ad` a new ad of the unit whose
// reward calls `onReward`, and starts loading it. With no network installed it writes one line on
// `log` and leaves `ad` as it was.
void loadRewardedAd(std::unique_ptr<RewardedAd>& ad, const std::string& adUnitId, RewardHandler onReward,
                    platform::Log& log);

}  // namespace ads
