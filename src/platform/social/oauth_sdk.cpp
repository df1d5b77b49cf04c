// The loopback sign-in step by step: listen, open the browser, take the code, trade it for a token.
#include "platform/social/oauth_sdk.h"

#include "platform/online/answer_fields.h"
#include "platform/social/pkce.h"
#include "platform/web_text/web_text.h"

namespace social {
namespace {

using online::textAt;

// A future that already has its answer, for calls refused at once, so the caller handles a refusal
// as it would a later answer.
template <typename T>
engine::Future<T> answered(const std::shared_ptr<engine::AnswerQueue>& answers, T value) {
  auto [promise, future] = engine::makeAnswer<T>(answers);
  promise.set(std::move(value));
  // The name comes from a structured binding, which a plain return would try to copy rather than
  // move.
  return std::move(future);
}

// The longest access token taken, and the limit the user id is cut to.
constexpr std::size_t kMaxToken = 4096;

// {"email", "friends"} becomes "email,friends"; an empty list gives an empty text.
std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : ",") + s;
  return out;
}

}  // namespace

// One sign-in from its start until finishLogin(). The id lets late callbacks tell whether their
// own login is still the current one, and the verifier is kept for the token request.
struct OAuthSdk::Login {
  Login(std::uint64_t id, engine::Promise<LoginResult> promise, std::string verifier)
      : id(id), promise(std::move(promise)), verifier(std::move(verifier)) {}
  std::uint64_t id;
  engine::Promise<LoginResult> promise;
  std::string verifier;
  LoopbackListener listener;
};

OAuthSdk::OAuthSdk(std::shared_ptr<engine::AnswerQueue> answers, std::shared_ptr<online::Web> web,
                   std::shared_ptr<Browser> browser, platform::Log& log)
    : answers_(std::move(answers)), web_(std::move(web)), browser_(std::move(browser)), log_(log) {}

// Work already posted to the loop finds the flag false or gone and leaves this object alone. The
// listener is stopped directly, not through finishLogin(), so the game's callback is not called
// during destruction.
OAuthSdk::~OAuthSdk() {
  *alive_ = false;
  if (login_) login_->listener.stop();
}

void OAuthSdk::configure(const std::string& appId, std::optional<platform::SocialAddresses> addresses,
                         const std::string& pageKey) {
  configured_ = true;
  appId_ = appId;
  pageKey_ = pageKey;
  usable_ = addresses.has_value() && !appId.empty();
  if (addresses) addresses_ = *addresses;
  // With no init() waiting, initialized_ stays as it is; init() takes usable_ over when it is
  // called.
  if (initsWaiting_.empty()) return;
  initialized_ = usable_;
  for (auto& p : initsWaiting_) p.set(initialized_);
  initsWaiting_.clear();
}

// Works in either order with configure(): answered at once if the settings are known, otherwise
// kept until they are. A later call replaces the callback of an earlier one.
engine::Future<bool> OAuthSdk::init(std::function<void(bool isGameShown)> onHideUnity) {
  onHideUnity_ = std::move(onHideUnity);
  auto [promise, future] = engine::makeAnswer<bool>(answers_);
  if (configured_) {
    initialized_ = usable_;
    promise.set(initialized_);
  } else {
    initsWaiting_.push_back(std::move(promise));
  }
  return std::move(future);
}

void OAuthSdk::activateApp() { activated_ = true; }

void OAuthSdk::showGame(bool shown) {
  if (onHideUnity_) onHideUnity_(shown);
}

engine::Future<LoginResult> OAuthSdk::logInWithReadPermissions(const std::vector<std::string>& permissions) {
  // An earlier login still waiting is answered as cancelled before its place is taken. The old
  // token goes too, so a sign-in that fails leaves the player signed out.
  cancelLogin();
  token_.clear();
  userId_.clear();
  if (!initialized_) return answered(answers_, LoginResult{false, "the social network is not available"});
  auto [promise, future] = engine::makeAnswer<LoginResult>(answers_);
  login_ = std::make_unique<Login>(nextLogin_++, std::move(promise), randomUrlText(48));
  const std::string state = randomUrlText(16);
  const std::uint64_t id = login_->id;
  const std::weak_ptr<bool> alive = alive_;
  auto queue = answers_;
  // An empty verifier or state ends the login here, before anything listens: an empty state could
  // not tell this sign-in's answer from another.
  const bool listening = !login_->verifier.empty() && !state.empty() &&
                         login_->listener.start(state, [this, id, alive, queue](LoopbackListener::Query query) {
                           // On the listener's thread: hand the answer to the main loop.
                           queue->post([this, id, alive, query = std::move(query)]() mutable {
                             // Being on the main loop also lets arrived() stop the listener, whose
                             // thread could not join itself.
                             if (auto a = alive.lock(); a && *a) arrived(id, std::move(query));
                           });
                         });
  if (!listening) {
    finishLogin({false, "cannot listen on 127.0.0.1"});
    return std::move(future);
  }
  // Only the challenge goes through the browser; the verifier stays in login_ until the code is
  // traded. The listener must already be running here, as its port is part of the redirect
  // address.
  const std::string challenge = codeChallenge(login_->verifier);
  std::vector<std::pair<std::string, std::string>> fields = {{"client_id", appId_},
                                                             {"response_type", "code"},
                                                             {"redirect_uri", login_->listener.redirectUri()},
                                                             {"scope", joined(permissions)},
                                                             {"state", state},
                                                             {"code_challenge", challenge},
                                                             {"code_challenge_method", "S256"}};
  // A page that wants the services' key opens only with a ticket of this sign-in made with it.
  if (!pageKey_.empty())
    fields.emplace_back("ticket", web_text::pageTicket(pageKey_, state, challenge, login_->listener.redirectUri()));
  // The configured address may have a query of its own: one ending in "?lang=en" is continued with
  // "&", one without a query with "?".
  const std::string url = addresses_.authorize + (addresses_.authorize.find('?') == std::string::npos ? "?" : "&") +
                          online::formBody(fields);
  // Hidden before the browser opens; finishLogin() shows the game again however the login ends.
  showGame(false);
  // A launcher that gives up later ends this login as if no browser had opened at all.
  auto failedLater = [this, id, alive, queue] {
    queue->post([this, id, alive] {
      // If login 1's launcher gives up while login 2 is waiting, the ids differ and login 2 is
      // left alone.
      if (auto a = alive.lock(); !a || !*a || !login_ || login_->id != id) return;
      log_.write("social: the browser could not show the sign-in page");
      finishLogin({false, kNoBrowser});
    });
  };
  // A refusal here settles the promise before the future is returned, so the caller gets an answer
  // in this case too.
  if (!browser_->openWatched(url, std::move(failedLater))) {
    log_.write("social: no browser could be opened");
    finishLogin({false, kNoBrowser});
  }
  return std::move(future);
}

void OAuthSdk::arrived(std::uint64_t id, LoopbackListener::Query query) {
  if (!login_ || login_->id != id) return;  // a login that has ended since
  login_->listener.stop();
  // An answer without a code counts as cancelled, whatever the reason: "error=access_denied" is
  // passed on as that text, and with neither field the text is "no code".
  if (!query.count("code")) {
    finishLogin({true, query.count("error") ? query["error"] : "no code"});
    return;
  }
  online::WebRequest request;
  request.method = "POST";
  request.url = addresses_.token;
  request.contentType = "application/x-www-form-urlencoded";
  // The redirect address must be the same as the one sent to the authorization page, so it is
  // asked of the same listener, which still gives it after stop().
  request.body = online::formBody({{"grant_type", "authorization_code"},
                                   {"client_id", appId_},
                                   {"code", query["code"]},
                                   {"redirect_uri", login_->listener.redirectUri()},
                                   {"code_verifier", login_->verifier}});
  const std::weak_ptr<bool> alive = alive_;
  // The reply can come after the login was cancelled or replaced, or after the SDK is gone; then
  // it is dropped and no token is stored.
  web_->send(std::move(request), [this, id, alive](net::HttpResult answer) {
    if (auto a = alive.lock(); !a || !*a) return;
    if (!login_ || login_->id != id) return;
    if (!answer.ok()) {
      finishLogin({false, answer.error.empty() ? "token status " + std::to_string(answer.status) : answer.error});
      return;
    }
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of
    // throwing.
    const auto json = nlohmann::json::parse(answer.body, nullptr, false);
    // The token goes into a header of every later request: a CR or LF in it would add lines of
    // the server's choosing, so such a token is no token.
    const std::string* token = textAt(json, "access_token");
    if (token == nullptr || token->empty() || token->size() > kMaxToken || !online::fitsInHeader(*token)) {
      finishLogin({false, "the token answer is not usable"});
      return;
    }
    token_ = *token;
    // The user id is optional: without a usable one the sign-in still succeeds and currentUserId()
    // stays empty.
    if (const std::string* user = textAt(json, "user_id"); user != nullptr && online::fitsInHeader(*user))
      userId_ = online::cutUtf8(*user, kMaxToken);
    // The token is stored before this, so isLoggedIn() is already true when the answer is handed
    // out.
    finishLogin({});
  });
}

// Every login that ends while the SDK lives ends here, once: a second call finds no login and does
// nothing. login_ is emptied first, so a game callback run from showGame() can start a new login
// without disturbing this one.
void OAuthSdk::finishLogin(LoginResult result) {
  if (!login_) return;
  auto login = std::move(login_);
  login->listener.stop();
  // A result with an error or a cancellation must not leave a token behind, since isLoggedIn()
  // looks at nothing else.
  if (!result.error.empty() || result.cancelled) token_.clear();
  login->promise.set(std::move(result));
  showGame(true);
}

// Does nothing when no login waits. During the token request it drops the login, and the late
// reply is then ignored by its id.
void OAuthSdk::cancelLogin() { finishLogin({true, "cancelled"}); }

// Failures arrive in the result's error text, including a call made without a token, which sends
// nothing.
engine::Future<GraphResult> OAuthSdk::api(const std::string& query, HttpMethod method,
                                          const std::map<std::string, std::string>& formData) {
  if (!isLoggedIn()) return answered(answers_, GraphResult{"not signed in", false, nlohmann::json::object()});
  online::WebRequest request;
  request.method = method == HttpMethod::GET ? "GET" : "POST";
  // The query is appended unchanged, so "me/friends?limit=5" must already be encoded by the
  // caller. formData is used only for POST.
  request.url = addresses_.graph + "/" + query;
  request.headers.emplace_back("Authorization", "Bearer " + token_);
  if (method == HttpMethod::POST) {
    request.contentType = "application/x-www-form-urlencoded";
    request.body = online::formBody({formData.begin(), formData.end()});
  }
  auto [promise, future] = engine::makeAnswer<GraphResult>(answers_);
  // Held in a shared_ptr so that the callback stays copyable. The callback does not use this
  // object, so a reply after the SDK is gone still settles the future.
  auto box = std::make_shared<engine::Promise<GraphResult>>(std::move(promise));
  web_->send(std::move(request), [box](net::HttpResult answer) {
    GraphResult result;
    const auto json = nlohmann::json::parse(answer.body, nullptr, false);
    if (!answer.ok()) {
      // A reply of status 400 with no error text gives "status 400", unless the server's message
      // replaces it below.
      result.error = answer.error.empty() ? "status " + std::to_string(answer.status) : answer.error;
      // The server's own words, when it gives them as a text; anything else keeps the status.
      if (const std::string* message = textAt(json, "error", "message"); message != nullptr && !message->empty())
        result.error = *message;
    } else if (json.is_discarded() || !json.is_object()) {
      // A successful status is not enough: a body such as [] is valid JSON but gives no
      // dictionary, so it is reported as an error.
      result.error = "the answer is not a JSON object";
    } else {
      result.dictionary = json;
    }
    box->set(std::move(result));
  });
  return std::move(future);
}

}  // namespace social
