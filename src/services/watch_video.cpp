// WatchVideo: the lives video, from its load to the refilled lives.
#include "services/watch_video.h"

#include "platform/engine/world.h"
#include "profile/keys.h"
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
  // The five lives go into the record as it is stored now: a level won or a planet reached
  // since this screen opened (in another copy of the game, too) is kept.
  bool filled = false;
  profile::User refilled;
  const platform::UpdateOutcome outcome =
      engine().store().update([&](const platform::KeyValueStore& now, platform::WriteBatch& batch) {
        profile::LoadedUser latest = profile::loadUser(now);
        if (!latest.ok()) return;
        latest.user.lifes = kLives;
        batch.set(profile::keys::kUser, profile::toJson(latest.user));
        refilled = std::move(latest.user);
        filled = true;
      });
  if (outcome != platform::UpdateOutcome::Failed && !filled) {
    // The record turned unreadable (or went) since the screen opened: it is not replaced.
    engine().log().write("watch video: no readable player record; lives not refilled");
    owed_ = false;
    engine().loadScene("SelectLevel");
    return false;
  }
  if (outcome == platform::UpdateOutcome::Failed) {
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
  user = std::move(refilled);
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
