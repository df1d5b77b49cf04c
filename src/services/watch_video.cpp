// WatchVideo: the lives video, from its load to the refilled lives.
#include "services/watch_video.h"

#include "platform/engine/engine.h"
#include "profile/record_store.h"
#include "services/video_button.h"

namespace services {

void WatchVideo::onCreate() {
  profile::LoadedUser loaded = profile::loadUser(engine().store());
  recordLoaded_ = loaded.ok();
  user = std::move(loaded.user);
  loadAdd();
}

void WatchVideo::loadAdd() {
  // The ad belongs to this component and never calls after it is gone.
  ads::loadRewardedAd(
      rewardedAd, adUnitId,
      [this](const void* sender, const ads::Reward& reward) { HandleUserEarnedReward(sender, reward); },
      engine().log());
}

void WatchVideo::HandleUserEarnedReward(const void* /*sender*/, const ads::Reward& /*args*/) { IsEarned = true; }

void WatchVideo::onTap() {
  if (audio != nullptr) audio->play();
  if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

void WatchVideo::onFrame(float /*dt*/) {
  showVideoState(object(), caption, rewardedAd.get(), "Watch a video");
  if (!IsEarned.exchange(false)) return;
  if (!recordLoaded_) {
    // A record that could not be read is never replaced by a made-up one.
    engine().log().write("watch video: no readable player record; lives not refilled");
  } else {
    user.lifes = kLives;
    if (!profile::storeUser(engine().store(), user))
      engine().log().write("watch video: the player record could not be written");
  }
  engine().loadScene("SelectLevel");
}

}  // namespace services
