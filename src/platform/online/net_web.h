// online::Web on the engine's libcurl client (platform/net): each answer is awaited by a sequence
// of a small relay object that outlives scene loads, which hands it to the caller's callback.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/fwd.h"
#include "platform/net/http_client.h"
#include "platform/online/web.h"

namespace online {

class NetWeb final : public Web {
 public:
  NetWeb(engine::World& engine, std::shared_ptr<const engine::ImageDecoder> decoder, net::HttpSettings settings = {});
  ~NetWeb() override;

  void send(WebRequest request, std::function<void(net::HttpResult)> done) override;
  void image(const std::string& url, std::function<void(net::PictureResult)> done) override;

 private:
  class Relay;
  Relay& relay();

  engine::World& engine_;
  net::HttpClient http_;
  engine::GameObject* relayObject_ = nullptr;
};

}  // namespace online
