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
  // The lives of a watched video are never lost to a store that was busy: the tap tries again.
  if (owed_) {
    grant();
    return;
  }
  if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

bool WatchVideo::grant() {
  user.lifes = kLives;
  if (!profile::storeUser(engine().store(), user)) {
    engine().log().write("watch video: the player record could not be written");
    owed_ = true;
    if (caption != nullptr) {
      caption->setText(kRetryCaption);
      if (caption->label) caption->label->color.a = 1.0f;
    }
    if (object().sprite) object().sprite->tint.a = 1.0f;
    if (note != nullptr) note->setText(kNotSavedNote);
    return false;
  }
  owed_ = false;
  engine().loadScene("SelectLevel");
  return true;
}

void WatchVideo::onFrame(float /*dt*/) {
  if (owed_) return;  // the button offers the retry until the lives are stored
  showVideoState(object(), caption, rewardedAd.get(), "Watch a video");
  if (!IsEarned.exchange(false)) return;
  if (!recordLoaded_) {
    // A record that could not be read is never replaced by a made-up one.
    engine().log().write("watch video: no readable player record; lives not refilled");
    engine().loadScene("SelectLevel");
    return;
  }
  grant();
}

}  // namespace services
