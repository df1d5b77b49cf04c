// Which requests carry the key: those whose origin is one of the services'.
#include "platform/online/keyed_web.h"

#include <algorithm>
#include <cctype>

namespace online {

std::string KeyedWeb::originOf(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const auto end = url.find_first_of("/?#", scheme + 3);
  std::string origin = url.substr(0, end);
  std::transform(origin.begin(), origin.end(), origin.begin(), [](unsigned char c) { return std::tolower(c); });
  return origin;
}

void KeyedWeb::configure(const std::vector<std::string>& addresses, std::string key) {
  origins_.clear();
  for (const std::string& a : addresses)
    if (const std::string o = originOf(a); !o.empty()) origins_.push_back(o);
  key_ = std::move(key);
}

void KeyedWeb::send(WebRequest request, std::function<void(net::HttpResult)> done) {
  // An address without "://" has an empty origin, which configure leaves out, so it matches
  // nothing.
  if (!key_.empty() && std::find(origins_.begin(), origins_.end(), originOf(request.url)) != origins_.end()) {
    request.headers.emplace_back(kServiceKeyHeader, key_);
    request.followRedirects = false;
  }
  inner_->send(std::move(request), std::move(done));
}

}  // namespace online
