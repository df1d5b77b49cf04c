// WatchVideo: the out-of-lives panel's video button. It loads its own video when created, shows
// it on a tap once loaded, and the frame after the reward refills the lives and reopens the map.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/rewarded_ads.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sound_source.h"
#include "profile/user.h"

namespace services {

class WatchVideo : public engine::Component {
 public:
  // The lives screen's ad unit.
  static constexpr const char* kAdUnitId = "hexspin-rewarded-lives";
  static constexpr int kLives = 5;

  // Set by the reward event, possibly off the main loop; declared before the ad so that it
  // outlives any reward call the ad lets finish while it goes.
  std::atomic<bool> IsEarned{false};
  std::unique_ptr<ads::RewardedAd> rewardedAd;
  profile::User user;  // this component's copy of the record, loaded when created
  std::string adUnitId = kAdUnitId;
  engine::SoundSource* audio = nullptr;   // optional click sound
  engine::GameObject* caption = nullptr;  // the button's caption
  engine::GameObject* note = nullptr;     // the line under the button ("and get 5 lives now")

  static constexpr const char* kRetryCaption = "Save my lives";
  static constexpr const char* kNotSavedNote = "Your lives could not be saved";

  void onCreate() override;
  void onTap() override;
  void onFrame(float dt) override;
  void loadAdd();
  // Only sets IsEarned; the next frame grants the lives.
  void HandleUserEarnedReward(const void* sender, const ads::Reward& args);

 private:
  // Stores the refilled lives and reopens the map; false (and the retry offered) when the store
  // refused them.
  bool grant();

  bool recordLoaded_ = false;
  bool owed_ = false;  // the video was watched, its lives not stored yet
};

}  // namespace services
