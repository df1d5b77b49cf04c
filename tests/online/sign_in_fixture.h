// The sign-in screen over the real SDK layers with a web client and a browser the test controls:
// requests wait until the test answers them, in the order it likes.
#pragma once

#include <httplib.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "flows/flow_fixture.h"
#include "net/url_query.h"
#include "platform/online/answer_fields.h"
#include "platform/online/online_services.h"
#include "platform/social/pkce.h"
#include "signin/load_profile.h"
#include "signin/singin_fb.h"

namespace onlinetest {

class FakeWeb final : public online::Web {
 public:
  struct Pending {
    online::WebRequest request;
    std::function<void(net::HttpResult)> done;
    std::function<void(net::PictureResult)> image;
  };
  void send(online::WebRequest request, std::function<void(net::HttpResult)> done) override {
    pending.push_back({std::move(request), std::move(done), nullptr});
  }
  void image(const std::string& url, std::function<void(net::PictureResult)> done) override {
    online::WebRequest r;
    r.url = url;
    pending.push_back({std::move(r), nullptr, std::move(done)});
  }
  // The waiting request whose address contains `part`; nullptr when none.
  Pending* find(const std::string& part) {
    for (auto& p : pending)
      if (p.request.url.find(part) != std::string::npos) return &p;
    return nullptr;
  }
  // Answers (and forgets) the waiting request whose address contains `part`.
  bool answer(const std::string& part, int status, const std::string& body) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->request.url.find(part) == std::string::npos || !it->done) continue;
      auto done = std::move(it->done);
      pending.erase(it);
      done({status, body, {}});
      return true;
    }
    return false;
  }
  bool answerImage(const std::string& part, std::optional<engine::Pixmap> picture) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->request.url.find(part) == std::string::npos || !it->image) continue;
      auto done = std::move(it->image);
      pending.erase(it);
      net::PictureResult result;
      result.picture = std::move(picture);
      done(std::move(result));
      return true;
    }
    return false;
  }
  std::deque<Pending> pending;
};

class FakeBrowser final : public social::Browser {
 public:
  bool open(const std::string& url) override {
    opened.push_back(url);
    return works;
  }
  // The opener's watcher: a test calls it, as a launcher that gave up would.
  bool openWatched(const std::string& url, std::function<void()> failed) override {
    laterFailure = std::move(failed);
    return open(url);
  }
  bool works = true;
  std::vector<std::string> opened;
  std::function<void()> laterFailure;
};

using nettest::queryOf;
using online::textAt;

class SignInFlow : public flowtest::Flow {
 public:
  SignInFlow() {
    auto w = std::make_unique<FakeWeb>();
    auto b = std::make_unique<FakeBrowser>();
    web_ = w.get();
    browser_ = b.get();
    online_ = std::make_unique<online::OnlineServices>(engine(), std::move(w), std::move(b), log(), "board");
  }
  // The clients go first, the components after them with the engine: their lookups read none.

  FakeWeb& web() { return *web_; }
  FakeBrowser& browser() { return *browser_; }
  online::OnlineServices& online() { return *online_; }
  // The social and cloud services; the game services and the ads are off (their calls are no
  // business of these tests).
  void configure() {
    auto settings = platform::ServicesSettings::standIn("http://svc.test");
    settings.games.reset();
    settings.ads.reset();
    online_->configure(settings);
  }
  signin::singinFB& signIn() { return *find("singinFB")->get<signin::singinFB>(); }
  signin::LoadProfile& picture() { return *find("profilePic")->get<signin::LoadProfile>(); }

  // Frames until `done`, at most `seconds` of real time (answers from threads need real time).
  template <typename Pred>
  bool pump(Pred done, double seconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine().answers()->waitFor(0.002);
      frame();
    }
    return true;
  }

  // What the browser would do after the player approved: visit the redirect with a code.
  int redirect(const std::map<std::string, std::string>& extra, bool rightState = true) {
    const auto q = queryOf(browser_->opened.back());
    const std::string uri = q.at("redirect_uri");
    std::string path = uri.substr(uri.find('/', 7)) + "?state=" + (rightState ? q.at("state") : "forged");
    for (const auto& [k, v] : extra) path += "&" + k + "=" + v;
    httplib::Client c(uri.substr(0, uri.find('/', 7)));
    c.set_connection_timeout(2, 0);
    auto res = c.Get(path);
    return res ? res->status : -1;
  }

  // Tap, approve, token: until the two graph queries wait.
  ::testing::AssertionResult signInUpToTheQueries() {
    if (auto r = tap("singinFB"); !r) return r;
    if (browser_->opened.empty()) return ::testing::AssertionFailure() << "no browser opened";
    if (redirect({{"code", "the-code"}}) != 200) return ::testing::AssertionFailure() << "redirect refused";
    if (!pump([&] { return web_->find("/oauth/token") != nullptr; })) {
      return ::testing::AssertionFailure() << "no token exchange";
    }
    web_->answer("/oauth/token", 200, R"({"access_token":"tok","token_type":"bearer","user_id":"42"})");
    if (!pump([&] { return web_->find("me/picture") && web_->find("me?fields"); })) {
      return ::testing::AssertionFailure() << "the two queries were not sent";
    }
    return ::testing::AssertionSuccess();
  }

 private:
  FakeWeb* web_ = nullptr;
  FakeBrowser* browser_ = nullptr;
  std::unique_ptr<online::OnlineServices> online_;
};

inline const std::string kProfile =
    R"({"id":"42","email":"ada@example.com","first_name":"Ada","last_name":"Lovelace"})";
inline const std::string kPicture = R"({"data":{"url":"http://pics.test/42.png"}})";

}  // namespace onlinetest
