// The services' key on every request to their own addresses: a web client around another, told
// the key and the addresses once they are known (the stand-in starts after the first frame).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/online/web.h"

namespace online {

// The header that carries the key.
inline constexpr const char* kServiceKeyHeader = "X-Hexspin-Key";

class KeyedWeb final : public Web {
 public:
  explicit KeyedWeb(std::unique_ptr<Web> inner) : inner_(std::move(inner)) {}

  // Requests to the origins (scheme, host and port) of `addresses` carry `key` (none when empty).
  void configure(const std::vector<std::string>& addresses, std::string key);

  // A keyed request follows no redirect: the key is for the services alone, wherever they point.
  void send(WebRequest request, std::function<void(net::HttpResult)> done) override;
  // Pictures carry no key: they may be anywhere, and the stand-in's need none.
  void image(const std::string& url, std::function<void(net::PictureResult)> done) override {
    inner_->image(url, std::move(done));
  }

  // "scheme://host:port" of an address ("" when it has none).
  static std::string originOf(const std::string& url);

 private:
  std::unique_ptr<Web> inner_;
  std::vector<std::string> origins_;
  std::string key_;
};

}  // namespace online
