// HTTP in the browser: the page's fetch carries the requests (the page's own work); until it does,
// every request ends at once with the reason, and the game goes on as with no network.
#include "platform/net/http_client.h"

#include <utility>

namespace net {

struct HttpClient::Worker {
  std::shared_ptr<engine::AnswerQueue> answers;
  const engine::ImageDecoder* decoder = nullptr;
};

namespace {
constexpr const char* kNoFetch = "cannot start a request (no fetch in this build)";
}

HttpClient::HttpClient(std::shared_ptr<engine::AnswerQueue> answers, const engine::ImageDecoder* decoder,
                       HttpSettings settings)
    : settings_(settings), worker_(std::make_unique<Worker>()) {
  worker_->answers = std::move(answers);
  worker_->decoder = decoder;
}

HttpClient::~HttpClient() = default;

engine::Future<HttpResult> HttpClient::fetch(HttpRequest) {
  auto [promise, future] = engine::makeAnswer<HttpResult>(worker_->answers);
  promise.set(HttpResult{0, {}, kNoFetch});
  return std::move(future);
}

engine::Future<PictureResult> HttpClient::fetchPicture(std::string) {
  auto [promise, future] = engine::makeAnswer<PictureResult>(worker_->answers);
  PictureResult p;
  p.error = kNoFetch;
  promise.set(std::move(p));
  return std::move(future);
}

}  // namespace net
