// What a request owes whoever asked for it, on either front end's client: its answer as it came,
// or the picture decoded from it.
#pragma once

#include <memory>
#include <optional>

#include "platform/engine/answers.h"
#include "platform/engine/image_decoder.h"
#include "platform/net/http_client.h"
#include "platform/net/http_result.h"

namespace net {

struct HttpPromise {
  std::optional<engine::Promise<HttpResult>> plain;
  std::optional<engine::Promise<PictureResult>> picture;

  // Keeps the promise with the request's answer (a picture's made by pictureFrom with `decoder`).
  // Once only: a later call finds no promise left and does nothing.
  void keep(HttpResult result, const std::shared_ptr<const engine::ImageDecoder>& decoder);
};

}  // namespace net
