// The picture download: the web client works off the main loop; the answer resumes the sequence.
#include "profile/load_profile.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/online/web.h"

namespace profile {

void LoadProfile::onStart() { start(showPicture()); }

engine::Sequence LoadProfile::showPicture() {
  std::optional<engine::Pixmap> picture;
  online::Web* web = online::webInstance();
  if (web != nullptr && !profileImage.empty()) {
    auto [promise, future] = engine::makeAnswer<std::optional<engine::Pixmap>>(engine().answers());
    auto box = std::make_shared<decltype(promise)>(std::move(promise));
    web->image(profileImage, [box](std::optional<engine::Pixmap> image) { box->set(std::move(image)); });
    picture = co_await future;
  }
  if (rawImage == nullptr || !rawImage->sprite) co_return;
  if (!picture) {
    rawImage->sprite->image = {};  // no picture clears it
    co_return;
  }
  // Each download is an image of its own in the bank, made from the pixels it brought.
  static int downloads = 0;
  auto pixels = std::make_shared<const engine::Pixmap>(std::move(*picture));
  rawImage->sprite->image =
      engine().images().get("profile-picture-" + std::to_string(++downloads), [pixels] { return *pixels; });
}

}  // namespace profile
