// The HTTP worker: one thread driving a curl multi handle, woken when a request comes or the
// client stops; each finished transfer sets its promise, which hands it to the main loop. Curl
// starts (and its library loads, curl_library.cpp) with the first request.
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/net/curl_library.h"
#include "platform/net/http_promise.h"
#include "platform/net/log_safe.h"

namespace net {

namespace {

constexpr int kIdlePollMs = 60'000;  // the worker sleeps this long at most; requests wake it

std::string seconds(double s) {
  std::string t = std::to_string(s);
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t + " s";
}

// At most a day, and never an overflow: a setting of 1e300 seconds must not wrap to nothing.
long millis(double s) { return static_cast<long>(std::clamp(s, 0.0, 86'400.0) * 1000 + 0.5); }

struct Transfer {
  HttpRequest request;
  HttpPromise promise;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool overCap = false;
  char errbuf[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (t->body.size() + bytes > t->request.maxBody) {
    t->overCap = true;
    return 0;  // anything short of `bytes` stops the transfer
  }
  t->body.append(data, bytes);
  return bytes;
}

}  // namespace

struct HttpClient::Worker {
  std::shared_ptr<engine::AnswerQueue> answers;
  std::shared_ptr<const engine::ImageDecoder> decoder;
  HttpSettings settings;
  CURLM* multi = nullptr;  // set by the worker when the first request comes, under the mutex
  std::mutex mutex;
  std::condition_variable firstRequest;  // wakes the worker before it has a multi handle
  std::vector<std::unique_ptr<Transfer>> inbox;
  bool stopping = false;
  std::thread thread;

  void run();
  // Waits for the first request (or the end), then starts curl: the library is loaded only
  // when the game first asks for something. False when the client stopped first.
  bool startCurl();
  void submit(std::unique_ptr<Transfer> t);
  // Ends the worker's wait: curl's poll once curl has started, the first-request wait before.
  void wake();
  // Sets up the easy handle; false (with the error in the result) when the request is refused.
  bool prepare(Transfer& t, std::string& error) const;
  HttpResult outcome(Transfer& t, CURLcode code) const;
  void finish(Transfer& t, HttpResult result) const;
};

void HttpClient::Worker::submit(std::unique_ptr<Transfer> t) {
  {
    std::lock_guard lock(mutex);
    if (!stopping) {
      inbox.push_back(std::move(t));
      t = nullptr;
    }
  }
  if (t) {
    finish(*t, HttpResult{0, {}, "cancelled"});
    return;
  }
  wake();
}

void HttpClient::Worker::wake() {
  CURLM* m = nullptr;
  {
    std::lock_guard lock(mutex);
    m = multi;
  }
  if (m)
    curl_multi_wakeup(m);
  else
    firstRequest.notify_one();
}

bool HttpClient::Worker::prepare(Transfer& t, std::string& error) const {
  const HttpRequest& r = t.request;
  if (r.method != "GET" && r.method != "POST") {
    error = "method " + r.method + " is not supported";
    return false;
  }
  // A CR or LF would end the line and start one of someone else's choosing.
  const auto hasControl = [](const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  };
  if (hasControl(r.url)) {
    error = "the address holds a control character";
    return false;
  }
  for (const std::string& h : r.headers) {
    if (hasControl(h)) {
      error = "a header holds a control character";
      return false;
    }
  }
  t.easy = curl_easy_init();
  if (!t.easy) {
    error = "cannot start a request";
    return false;
  }
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(settings.connectTimeout));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(settings.totalTimeout));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "hexspin");
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBody));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  for (const std::string& h : r.headers) t.headers = curl_slist_append(t.headers, h.c_str());
  if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  if (r.method == "POST") {
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
  }
  return true;
}

HttpResult HttpClient::Worker::outcome(Transfer& t, CURLcode code) const {
  HttpResult r;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "answer larger than " + std::to_string(t.request.maxBody) + " bytes";
    return r;
  }
  switch (code) {
    case CURLE_OK:
      r.body = std::move(t.body);
      if (r.status < 200 || r.status > 299) r.error = "status " + std::to_string(r.status);
      return r;
    case CURLE_OPERATION_TIMEDOUT:
      r.error = "no answer in time (connect " + seconds(settings.connectTimeout) + ", total " +
                seconds(settings.totalTimeout) + ")";
      break;
    case CURLE_TOO_MANY_REDIRECTS:
      r.error = "more than " + std::to_string(settings.maxRedirects) + " redirects";
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
      r.error = "only http and https are allowed (also on redirects)";
      break;
    default:
      r.error = curl_easy_strerror(code);
      if (t.errbuf[0]) r.error += std::string(": ") + t.errbuf;
      r.error = scrubAddresses(r.error);
      break;
  }
  return r;
}

void HttpClient::Worker::finish(Transfer& t, HttpResult result) const { t.promise.keep(std::move(result), decoder); }

bool HttpClient::Worker::startCurl() {
  {
    std::unique_lock lock(mutex);
    firstRequest.wait(lock, [this] { return stopping || !inbox.empty(); });
    if (stopping) return false;
  }
  static std::once_flag global;
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURLM* m = curl_multi_init();
  std::lock_guard lock(mutex);
  multi = m;
  return true;
}

void HttpClient::Worker::run() {
  if (!startCurl()) {
    std::vector<std::unique_ptr<Transfer>> unstarted;
    {
      std::lock_guard lock(mutex);
      unstarted.swap(inbox);
    }
    for (auto& t : unstarted) finish(*t, HttpResult{0, {}, "cancelled"});
    return;
  }
  if (!multi) {
    // No curl (the library could not be loaded): every request fails, saying why, until the
    // client goes.
    const std::string why = net::curlLoadError();
    const std::string unavailable = "cannot start a request (" + (why.empty() ? std::string("no curl") : why) + ")";
    std::unique_lock lock(mutex);
    while (true) {
      firstRequest.wait(lock, [this] { return stopping || !inbox.empty(); });
      std::vector<std::unique_ptr<Transfer>> failed;
      failed.swap(inbox);
      const bool stop = stopping;
      lock.unlock();
      for (auto& t : failed) finish(*t, HttpResult{0, {}, stop ? "cancelled" : unavailable});
      if (stop) return;
      lock.lock();
    }
  }
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> live;
  while (true) {
    std::vector<std::unique_ptr<Transfer>> incoming;
    {
      std::lock_guard lock(mutex);
      if (stopping) break;
      incoming.swap(inbox);
    }
    for (auto& t : incoming) {
      std::string refused;
      if (!prepare(*t, refused) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
        finish(*t, HttpResult{0, {}, refused.empty() ? "cannot start a request" : refused});
        continue;
      }
      CURL* easy = t->easy;
      live.emplace(easy, std::move(t));
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      auto it = live.find(m->easy_handle);
      if (it == live.end()) continue;
      const CURLcode code = m->data.result;
      std::unique_ptr<Transfer> t = std::move(it->second);
      live.erase(it);
      curl_multi_remove_handle(multi, t->easy);
      finish(*t, outcome(*t, code));
    }
    curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr);
  }
  for (auto& [easy, t] : live) {
    curl_multi_remove_handle(multi, easy);
    finish(*t, HttpResult{0, {}, "cancelled"});
  }
  std::vector<std::unique_ptr<Transfer>> unstarted;
  {
    std::lock_guard lock(mutex);
    unstarted.swap(inbox);
  }
  for (auto& t : unstarted) finish(*t, HttpResult{0, {}, "cancelled"});
}

HttpClient::HttpClient(std::shared_ptr<engine::AnswerQueue> answers,
                       std::shared_ptr<const engine::ImageDecoder> decoder, HttpSettings settings)
    : worker_(std::make_unique<Worker>()) {
  worker_->answers = std::move(answers);
  worker_->decoder = std::move(decoder);
  worker_->settings = settings;
  worker_->thread = std::thread([w = worker_.get()] { w->run(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(worker_->mutex);
    worker_->stopping = true;
  }
  worker_->wake();
  worker_->thread.join();
  if (worker_->multi) curl_multi_cleanup(worker_->multi);
}

engine::Future<HttpResult> HttpClient::fetch(HttpRequest request) {
  auto [promise, future] = engine::makeAnswer<HttpResult>(worker_->answers);
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->promise.plain.emplace(std::move(promise));
  worker_->submit(std::move(t));
  return std::move(future);
}

engine::Future<PictureResult> HttpClient::fetchPicture(std::string url) {
  auto [promise, future] = engine::makeAnswer<PictureResult>(worker_->answers);
  auto t = std::make_unique<Transfer>();
  t->request.url = std::move(url);
  t->request.maxBody = kImageBodyCap;
  t->promise.picture.emplace(std::move(promise));
  worker_->submit(std::move(t));
  return std::move(future);
}

}  // namespace net
