// A downloaded picture: decoded from its answer, and into the image bank, on either front end's client;
// and a request's promise kept with its answer or its picture.
#include <functional>
#include <memory>
#include <string>

#include "platform/net/http_client.h"
#include "platform/net/http_promise.h"

namespace net {

// Turns a finished HTTP answer into what its asker awaits: the answer itself, or a picture decoded
// from its body. HttpPromise::keep chooses by which promise is set and makes pictures through
// pictureFrom, which reports failure as an error text beside the status. addPicture then moves the
// pixels into the image bank.
PictureResult pictureFrom(HttpResult answer, const std::shared_ptr<const engine::ImageDecoder>& decoder) {
  PictureResult p;
  p.status = answer.status;
  p.decoder = decoder;
  if (!answer.ok()) {
    p.error = answer.error.empty() ? "status " + std::to_string(answer.status) : std::move(answer.error);
  } else if (!decoder) {
    p.error = "no picture decoder";
  } else if (auto decoded = decoder->decode(answer.body)) {
    p.picture = std::move(decoded).value();
    // The body moves only after decode has read it.
    p.encoded = std::make_shared<const std::string>(std::move(answer.body));
  } else {
    p.error = decoded.error();
  }
  return p;
}

void HttpPromise::keep(HttpResult result, const std::shared_ptr<const engine::ImageDecoder>& decoder) {
  if (plain) {
    plain->set(std::move(result));
    plain.reset();
    return;
  }
  if (!picture) return;
  picture->set(pictureFrom(std::move(result), decoder));
  picture.reset();
}

engine::ImageId addPicture(engine::ImageBank& bank, PictureResult&& result) {
  if (!result.picture) return {};
  std::function<engine::Pixmap()> remake;
  if (result.encoded && result.decoder) {
    // The lambda shares the file and decoder, so it works after `result` is gone; a failed decode
    // gives an empty pixmap.
    remake = [encoded = result.encoded, decoder = result.decoder] {
      auto again = decoder->decode(*encoded);
      return again ? std::move(again).value() : engine::Pixmap();
    };
  }
  return bank.add("downloaded-picture-" + std::to_string(bank.count()), std::move(*result.picture), std::move(remake));
}

}  // namespace net
