// How a video button looks while its video loads, can play, is gone or was used: dimmed with a
// short caption until the video can be shown, so the player sees why a tap does nothing.
#pragma once

#include "platform/ads/rewarded_ads.h"
#include "platform/engine/game_object.h"

namespace services {

// The button's caption for an ad in this state ("" keeps the button's own caption).
const char* videoCaption(const ads::RewardedAd* ad);

// Dims `button` unless its video can be shown, and sets `caption` (when given) to what the
// video is doing; `ready` is the caption while it can be shown.
void showVideoState(engine::GameObject& button, engine::GameObject* caption, const ads::RewardedAd* ad,
                    const char* ready);

}  // namespace services
