// What the online clients need of HTTP: a request out, its answer back on the main loop as a
// callback (the SDK layers chain requests outside any component; see net_web.h).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http_client.h"

namespace online {

struct WebRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string contentType;
  // A GET follows up to 3 redirects unless this is false; a POST follows none (its body may hold a
  // secret).
  bool followRedirects = true;
};

class Web {
 public:
  virtual ~Web() = default;
  // Sends the request off the main loop; `done` runs on the main loop with the answer, never
  // before send returns (a JSON body is capped at net::kJsonBodyCap).
  virtual void send(WebRequest request, std::function<void(net::HttpResult)> done) = 0;
  // Downloads and decodes a picture (capped at net::kImageBodyCap); `done` runs on the main loop
  // and gets no picture when the download failed, the status was an error, or the bytes are none.
  virtual void image(const std::string& url, std::function<void(net::PictureResult)> done) = 0;
};

// The body of an application/x-www-form-urlencoded request.
std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields);
// Percent-encoding of a query or form value.
std::string urlEncode(const std::string& text);
// Whether a text from elsewhere (an id, a key, an ad unit) may go into an address as one piece of
// its path, as it is: 1 to 128 letters, digits, '-' and '_' (so no '/', no "..", nothing to encode).
bool isPlainId(const std::string& text);

}  // namespace online

namespace online {

// The run's web client (online::Clients), or none.
std::shared_ptr<Web> webInstance();

}  // namespace online
