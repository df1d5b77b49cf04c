// The relay: a kept object whose component awaits each answer in a sequence of its own.
#include "platform/online/net_web.h"

#include "platform/engine/answers.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/images.h"
#include "platform/engine/sequence.h"
#include "platform/engine/world.h"

namespace online {

// Bridges callbacks to futures: send and image start a request on the HTTP client, then a sequence
// on the Relay component awaits the answer and calls `done` with it. The relay's object is made in
// the engine's world on first use and shared by later requests.
class NetWeb::Relay final : public engine::Component {
 public:
  // The future and the callback are taken by value, so the coroutine's frame owns them while it is
  // suspended, after send has returned.
  engine::Sequence pass(engine::Future<net::HttpResult> answer, std::function<void(net::HttpResult)> done) {
    done(co_await answer);
  }
  engine::Sequence passPicture(engine::Future<net::PictureResult> answer,
                               std::function<void(net::PictureResult)> done) {
    net::PictureResult r = co_await answer;
    done(std::move(r));
  }
};

NetWeb::NetWeb(engine::World& engine, std::shared_ptr<const engine::ImageDecoder> decoder, net::HttpSettings settings)
    : engine_(engine), http_(engine.answers(), std::move(decoder), settings) {}

NetWeb::~NetWeb() {
  if (relayObject_ != nullptr && !relayObject_->removed()) engine_.remove(*relayObject_);
}

NetWeb::Relay& NetWeb::relay() {
  // Checked on every request, since the object can be removed from the world between two of them;
  // a new one then takes its place.
  if (relayObject_ == nullptr || relayObject_->removed()) {
    relayObject_ = &engine_.create("onlineRelay");
    relayObject_->keepOnLoad = true;
    relayObject_->add<Relay>();
  }
  return *relayObject_->get<Relay>();
}

void NetWeb::send(WebRequest request, std::function<void(net::HttpResult)> done) {
  net::HttpRequest r = request.method == "POST" ? net::HttpRequest::post(request.url, request.body, request.contentType)
                                                : net::HttpRequest::get(request.url);
  // Only ever switches redirects off: post() has already done so for a POST, and a request that
  // allows them must not undo that.
  if (!request.followRedirects) r.followRedirects = false;
  for (const auto& [k, v] : request.headers) r.header(k + ": " + v);
  Relay& relay = this->relay();
  relay.start(relay.pass(http_.fetch(std::move(r)), std::move(done)));
}

void NetWeb::image(const std::string& url, std::function<void(net::PictureResult)> done) {
  Relay& relay = this->relay();
  relay.start(relay.passPicture(http_.fetchPicture(url), std::move(done)));
}

}  // namespace online
