// HTTP in the browser: the page's fetch carries each request, with the desktop client's limits (a
// time limit on the whole request, a cap on the body read as it streams in, http and https only),
// and each answer is handed to the main loop through the engine's answer queue, as on the desktop.
//
// The browser runs the requests itself, so there is no worker thread: a request starts from the
// main loop, and its answer comes back on the page's own thread (fetch's promise), which sets the
// promise; the queue hands it to the sequence that waits in the next frame. The browser follows
// redirects by itself (to http and https only, at most 20): the desktop's limit of 3 cannot be set
// here, nor a connect time apart from the whole request's.
#include "platform/net/http_client.h"

#include <emscripten.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/net/http_promise.h"

namespace net {

namespace {

std::string seconds(double s) {
  std::string t = std::to_string(s);
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t + " s";
}

bool lowerStartsWith(const std::string& text, const char* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// How a request ended without an answer in full (the page's codes, below).
enum Failure { kTimedOut = 1, kOverCap = 2, kNoAnswer = 3, kCancelled = 4 };

// clang-format off
// Starts fetch(url) with the headers ("Name: value" lines) and body, aborted after timeoutMs or
// once more than `cap` bytes came. The end is one call back: hexspin_http_body (for the bytes) and
// hexspin_http_done, or hexspin_http_failed with a Failure code.
EM_JS(void, startFetch, (int id, const char* url, const char* method, const char* headerLines, const char* body,
                         int bodyLength, int timeoutMs, double cap), {
  var fetches = Module['hexspinFetches'] || (Module['hexspinFetches'] = {});
  var controller = new AbortController();
  var entry = { controller: controller, why: 0 };
  fetches[id] = entry;
  var end = function (status, why) {
    clearTimeout(timer);
    if (fetches[id] !== entry) return;  // cancelled: nobody waits any more
    delete fetches[id];
    _hexspin_http_failed(id, status, why);
  };
  var timer = setTimeout(function () { entry.why = 1; controller.abort(); }, timeoutMs);
  var init = { method: UTF8ToString(method), headers: new Headers(), signal: controller.signal,
               redirect: 'follow', credentials: 'same-origin', cache: 'no-store' };
  UTF8ToString(headerLines).split('\n').forEach(function (line) {
    var colon = line.indexOf(':');
    if (colon <= 0) return;
    try { init.headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim()); } catch (e) {}
  });
  if (init.method === 'POST') init.body = HEAPU8.slice(body, body + bodyLength);
  var status = 0;
  fetch(UTF8ToString(url), init).then(function (response) {
    status = response.status;
    var length = Number(response.headers.get('Content-Length'));
    if (length > cap) { entry.why = 2; controller.abort(); throw new Error('over cap'); }
    var reader = response.body.getReader();
    var chunks = [];
    var total = 0;
    var read = function () {
      return reader.read().then(function (part) {
        if (part.done) return;
        total += part.value.length;
        if (total > cap) { entry.why = 2; controller.abort(); throw new Error('over cap'); }
        chunks.push(part.value);
        return read();
      });
    };
    return read().then(function () {
      clearTimeout(timer);
      if (fetches[id] !== entry) return;
      delete fetches[id];
      var at = _hexspin_http_body(id, total);
      if (!at) return;
      var offset = 0;
      chunks.forEach(function (chunk) { HEAPU8.set(chunk, at + offset); offset += chunk.length; });
      _hexspin_http_done(id, status);
    });
  }).catch(function (error) {
    end(status, entry.why || 3);
  });
});

// Ends the fetch `id` at once; it calls nothing back.
EM_JS(void, abortFetch, (int id), {
  var fetches = Module['hexspinFetches'];
  var entry = fetches && fetches[id];
  if (!entry) return;
  delete fetches[id];
  entry.controller.abort();
});
// clang-format on

struct Transfer;

// What a request's end goes back to: its client.
struct TransferOwner {
  virtual ~TransferOwner() = default;
  virtual void finish(Transfer& t, HttpResult result) const = 0;
  virtual std::string failure(int why, std::size_t cap) const = 0;
};

struct Transfer {
  const TransferOwner* owner = nullptr;
  std::size_t cap = kJsonBodyCap;
  HttpPromise promise;
  std::string body;
};

// Requests under way by id, for the page's calls back; main thread only.
std::unordered_map<int, std::unique_ptr<Transfer>>& transfers() {
  static std::unordered_map<int, std::unique_ptr<Transfer>> all;
  return all;
}
int nextId = 1;

}  // namespace

struct HttpClient::Worker final : TransferOwner {
  std::shared_ptr<engine::AnswerQueue> answers;
  std::shared_ptr<const engine::ImageDecoder> decoder;
  HttpSettings settings;

  void finish(Transfer& t, HttpResult result) const override { t.promise.keep(std::move(result), decoder); }

  void start(HttpRequest request, std::unique_ptr<Transfer> t) {
    t->owner = this;
    t->cap = request.maxBody;
    if (request.method != "GET" && request.method != "POST") {
      finish(*t, HttpResult{0, {}, "method " + request.method + " is not supported"});
      return;
    }
    if (!lowerStartsWith(request.url, "http://") && !lowerStartsWith(request.url, "https://")) {
      finish(*t, HttpResult{0, {}, "only http and https are allowed (also on redirects)"});
      return;
    }
    std::string headerLines;
    for (const std::string& h : request.headers) headerLines += h + "\n";
    const int id = nextId++;
    transfers()[id] = std::move(t);
    startFetch(id, request.url.c_str(), request.method.c_str(), headerLines.c_str(), request.body.data(),
               static_cast<int>(request.body.size()), static_cast<int>(settings.totalTimeout * 1000 + 0.5),
               static_cast<double>(request.maxBody));
  }

  std::string failure(int why, std::size_t cap) const override {
    switch (why) {
      case kTimedOut:
        return "no answer in time (connect " + seconds(settings.connectTimeout) + ", total " +
               seconds(settings.totalTimeout) + ")";
      case kOverCap:
        return "answer larger than " + std::to_string(cap) + " bytes";
      case kCancelled:
        return "cancelled";
      default:
        return "no answer from the server (the network is off, or the server cannot be reached)";
    }
  }
};

HttpClient::HttpClient(std::shared_ptr<engine::AnswerQueue> answers,
                       std::shared_ptr<const engine::ImageDecoder> decoder, HttpSettings settings)
    : worker_(std::make_unique<Worker>()) {
  worker_->answers = std::move(answers);
  worker_->decoder = std::move(decoder);
  worker_->settings = settings;
}

HttpClient::~HttpClient() {
  // Requests in flight end now, with "cancelled"; the browser stops them.
  auto& all = transfers();
  for (auto it = all.begin(); it != all.end();) {
    if (it->second->owner != worker_.get()) {
      ++it;
      continue;
    }
    abortFetch(it->first);
    worker_->finish(*it->second, HttpResult{0, {}, "cancelled"});
    it = all.erase(it);
  }
}

engine::Future<HttpResult> HttpClient::fetch(HttpRequest request) {
  auto [promise, future] = engine::makeAnswer<HttpResult>(worker_->answers);
  auto t = std::make_unique<Transfer>();
  t->promise.plain.emplace(std::move(promise));
  worker_->start(std::move(request), std::move(t));
  return std::move(future);
}

engine::Future<PictureResult> HttpClient::fetchPicture(std::string url) {
  auto [promise, future] = engine::makeAnswer<PictureResult>(worker_->answers);
  auto t = std::make_unique<Transfer>();
  t->promise.picture.emplace(std::move(promise));
  worker_->start(HttpRequest::get(std::move(url)).cap(kImageBodyCap), std::move(t));
  return std::move(future);
}

}  // namespace net

// The page's calls back, on the page's thread.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* hexspin_http_body(int id, int length) {
  auto& all = net::transfers();
  const auto it = all.find(id);
  if (it == all.end() || length < 0 || static_cast<std::size_t>(length) > it->second->cap) return nullptr;
  it->second->body.resize(static_cast<std::size_t>(length));
  return it->second->body.data();
}

EMSCRIPTEN_KEEPALIVE void hexspin_http_done(int id, int status) {
  auto& all = net::transfers();
  const auto it = all.find(id);
  if (it == all.end()) return;
  std::unique_ptr<net::Transfer> t = std::move(it->second);
  all.erase(it);
  net::HttpResult r{status, std::move(t->body), {}};
  if (status < 200 || status > 299) r.error = "status " + std::to_string(status);
  t->owner->finish(*t, std::move(r));
}

EMSCRIPTEN_KEEPALIVE void hexspin_http_failed(int id, int status, int why) {
  auto& all = net::transfers();
  const auto it = all.find(id);
  if (it == all.end()) return;
  std::unique_ptr<net::Transfer> t = std::move(it->second);
  all.erase(it);
  t->owner->finish(*t, net::HttpResult{why == net::kOverCap ? status : 0, {}, t->owner->failure(why, t->cap)});
}

}  // extern "C"
