// HTTP on libcurl, off the main loop: one worker thread runs every request, and each answer comes
// back through the engine's answer queue as a Future the asking sequence awaits.
//
//   net::HttpResult r = co_await http.fetch(net::HttpRequest::get(address).header("Authorization: Bearer " + t));
//   if (!r.ok()) { ... r.error ... }
//
// Every request has a connect and a total timeout, a cap on the body, http and https only (on
// redirects too), at most 3 redirects (none for a POST), TLS verification, and no header line with
// a control character in it. Nothing throws.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/answers.h"
#include "platform/engine/image_decoder.h"
#include "platform/engine/images.h"
#include "platform/engine/pixmap.h"
#include "platform/net/http_result.h"

namespace net {

inline constexpr std::size_t kJsonBodyCap = std::size_t{1} << 20;   // 1 MiB
inline constexpr std::size_t kImageBodyCap = std::size_t{8} << 20;  // 8 MiB

struct HttpRequest {
  std::string url;
  std::string method = "GET";        // GET or POST
  std::vector<std::string> headers;  // "Name: value"
  std::string body;                  // sent with POST
  std::size_t maxBody = kJsonBodyCap;
  // A POST follows no redirect: its body may hold a secret (a code and its verifier), which a
  // 307 or 308 would send again to wherever the server points.
  bool followRedirects = true;

  static HttpRequest get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
  }
  static HttpRequest post(std::string url, std::string body,
                          const std::string& contentType = "application/x-www-form-urlencoded") {
    HttpRequest r = get(std::move(url));
    r.method = "POST";
    r.followRedirects = false;
    r.body = std::move(body);
    r.headers.push_back("Content-Type: " + contentType);
    return r;
  }
  HttpRequest& header(std::string line) {
    headers.push_back(std::move(line));
    return *this;
  }
  HttpRequest& cap(std::size_t bytes) {
    maxBody = bytes;
    return *this;
  }
};

// A downloaded picture: decoded RGBA, or none (and why).
struct PictureResult {
  std::optional<engine::Pixmap> picture;
  // The file as it came and its decoder, so that the picture can be decoded again (addPicture);
  // the picture keeps both, whatever goes before it.
  std::shared_ptr<const std::string> encoded;
  std::shared_ptr<const engine::ImageDecoder> decoder;
  int status = 0;
  std::string error;
};

struct HttpSettings {
  double connectTimeout = 5;  // seconds
  double totalTimeout = 20;   // seconds, the whole request with its redirects
  int maxRedirects = 3;
};

class HttpClient {
 public:
  // Answers go to `answers`; pictures are decoded with `decoder` (none: every picture fails),
  // which the client and every picture it brought keep.
  HttpClient(std::shared_ptr<engine::AnswerQueue> answers, std::shared_ptr<const engine::ImageDecoder> decoder,
             HttpSettings settings = {});
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  // Stops the worker at once: requests in flight end with the error "cancelled", and the
  // destructor returns without waiting for any server.
  ~HttpClient();

  // Sends the request on the worker; the answer arrives on the main loop.
  engine::Future<HttpResult> fetch(HttpRequest request);
  // Downloads a picture (body cap kImageBodyCap) and decodes it on the worker. A failed request,
  // an error status, or bytes that are no picture or a picture over kMaxPictureSide a side give
  // no picture.
  engine::Future<PictureResult> fetchPicture(std::string url);

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

// A downloaded picture from the download's answer: decoded with `decoder` when the answer is a
// success, else none with the answer's error. Either client's worker makes it.
PictureResult pictureFrom(HttpResult answer, const std::shared_ptr<const engine::ImageDecoder>& decoder);

// Puts a downloaded picture into the image bank under a new name (it is decoded again from the
// file if its pixels are needed after a renderer took them). An invalid id when there is none.
engine::ImageId addPicture(engine::ImageBank& bank, PictureResult&& result);

}  // namespace net
