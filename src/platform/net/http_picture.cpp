// A downloaded picture into the image bank, on either front end's client.
#include <functional>
#include <string>

#include "platform/net/http_client.h"

namespace net {

engine::ImageId addPicture(engine::ImageBank& bank, PictureResult&& result) {
  if (!result.picture) return {};
  std::function<engine::Pixmap()> remake;
  if (result.encoded && result.decoder) {
    remake = [encoded = result.encoded, decoder = result.decoder] {
      auto again = decoder->decode(*encoded);
      return again ? std::move(again).value() : engine::Pixmap();
    };
  }
  return bank.add("downloaded-picture-" + std::to_string(bank.count()), std::move(*result.picture), std::move(remake));
}

}  // namespace net
