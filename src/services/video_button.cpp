// The video buttons' look by the state of their ad.
#include "services/video_button.h"

#include <string>

namespace services {

namespace {
// The alpha of the button's image while its video cannot be shown; kDimmedText is the higher one
// used for the caption on top of it.
constexpr float kDimmed = 0.45f;
constexpr float kDimmedText = 0.75f;  // the caption stays readable
constexpr float kCaptionSize = 0.3f;
constexpr float kStateSize = 0.25f;
}  // namespace

// Null reads like NoFill and Failed, so a caller may pass an ad that was never made.
const char* videoCaption(const ads::RewardedAd* ad) {
  if (ad == nullptr) return "No video available";
  switch (ad->state()) {
    case ads::AdState::Idle:
    case ads::AdState::Loading:
      return "Loading video\u2026";
    case ads::AdState::Loaded:
      return "";
    case ads::AdState::NoFill:
    case ads::AdState::Failed:
      return "No video available";
    case ads::AdState::Showing:
    case ads::AdState::Rewarded:
    case ads::AdState::Closed:
      return "Video watched";
  }
  // The switch has no default, so a compiler can warn when a new AdState has no case; this line
  // only answers values outside the enumeration.
  return "";
}

void showVideoState(engine::GameObject& button, engine::GameObject* caption, const ads::RewardedAd* ad,
                    const char* ready) {
  const bool loaded = ad != nullptr && ad->IsLoaded();
  const float alpha = loaded ? 1.0f : kDimmed;
  if (button.sprite && button.sprite->tint.a != alpha) button.sprite->tint.a = alpha;
  if (caption == nullptr) return;
  // `ready` must not be null once the ad is loaded, because a std::string is built from it.
  const std::string text = loaded ? ready : videoCaption(ad);
  if (caption->text() != text) caption->setText(text);
  const float textAlpha = loaded ? 1.0f : kDimmedText;
  // The longer words of the other states fit the button a size smaller.
  const float size = loaded ? kCaptionSize : kStateSize;
  if (caption->label && caption->label->size != size) caption->label->size = size;
  if (caption->label && caption->label->color.a != textAlpha) caption->label->color.a = textAlpha;
}

}  // namespace services
