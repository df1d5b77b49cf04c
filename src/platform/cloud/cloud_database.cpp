// Reading one child over REST.
#include "platform/cloud/cloud_database.h"

namespace cloud {

engine::Future<ChildRead> RestDatabase::readChild(const std::string& node, const std::string& key) {
  auto [promise, future] = engine::makeAnswer<ChildRead>(answers_);
  const std::string token = token_ ? token_() : std::string();
  // The key comes from the network: only plain keys go into an address.
  if (!root_ || token.empty() || !online::isPlainId(node) || !online::isPlainId(key)) {
    // The first reason that applies is given, in this order: service, sign-in, key. The future is
    // answered at once and no request is sent.
    promise.set({!root_          ? "the cloud database is not available"
                 : token.empty() ? "not signed in"
                                 : "not a plain key",
                 false, nullptr});
    return std::move(future);
  }
  online::WebRequest request;
  request.url = *root_ + "/" + node + "/" + key + ".json";
  request.headers.emplace_back("Authorization", "Bearer " + token);
  // The promise moves into shared storage that the callback holds, so it lives on after this
  // function has returned.
  auto box = std::make_shared<engine::Promise<ChildRead>>(std::move(promise));
  web_->send(std::move(request), [box](net::HttpResult answer) {
    ChildRead read;
    // A bad status, a transport error or a body that does not parse each becomes an error; parsing
    // is told not to throw.
    if (!answer.ok()) {
      read.error = answer.error.empty() ? "status " + std::to_string(answer.status) : answer.error;
    } else if (auto json = nlohmann::json::parse(answer.body, nullptr, false); json.is_discarded()) {
      read.error = "the answer is not JSON";
    } else {
      // A JSON null means the child is absent, which is no error. This is read before the value is
      // moved away.
      read.exists = !json.is_null();
      read.value = std::move(json);
    }
    box->set(std::move(read));
  });
  return std::move(future);
}

}  // namespace cloud
