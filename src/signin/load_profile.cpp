// The picture download: the web client works off the main loop; the answer resumes the sequence.
#include "signin/load_profile.h"

#include <memory>

#include "platform/engine/world.h"
#include "platform/online/web.h"

namespace signin {

void LoadProfile::onStart() { start(showPicture()); }

engine::Sequence LoadProfile::showPicture() {
  net::PictureResult picture;
  if (auto web = online::webInstance(); web != nullptr && !profileImage.empty()) {
    auto [promise, future] = engine::makeAnswer<net::PictureResult>(engine().answers());
    auto box = std::make_shared<decltype(promise)>(std::move(promise));
    web->image(profileImage, [box](net::PictureResult result) { box->set(std::move(result)); });
    web.reset();  // the wait holds no client: the run may end meanwhile
    picture = co_await future;
  }
  if (rawImage == nullptr || !rawImage->sprite) co_return;
  // Each download is an image of its own in the bank; no picture clears the element.
  rawImage->sprite->image = net::addPicture(engine().images(), std::move(picture));
}

}  // namespace signin
