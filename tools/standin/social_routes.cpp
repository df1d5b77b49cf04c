// The social network's routes: OAuth 2.0 for native apps (authorization code with PKCE and a loopback
// redirect), the graph queries "me" and "me/picture", and the pictures it hosts.
#include <algorithm>
#include <cctype>

#include "platform/web_text/web_text.h"
#include "standin/auth_page.h"
#include "standin/avatar.h"
#include "standin/crypto.h"
#include "standin/routes.h"

namespace standin {
namespace {

// Signs a player in by handing a native app an authorization code, trades that code for a bearer
// token, and answers profile and picture queries made with the token. A sign-in moves through
// three tables of the shared state: a pending page becomes a code, and the code becomes a token.
// Each step removes the entry it used, so the steps work once and in that order. The redirect
// address and the challenge travel along with the entry, so the exchange can compare them with
// what the app first sent. Handlers hold the state's mutex while they touch these tables or the
// accounts.
constexpr auto kPageLife = std::chrono::minutes(10);
// Used both for the token's real life and for the expires_in told to the app, so the two cannot
// drift apart.
constexpr auto kTokenLife = std::chrono::hours(1);
constexpr std::size_t kMaxPending = 64;  // oldest pages go first beyond this
constexpr std::size_t kMaxNameLength = 40;

// Only a loopback address of this computer, as native apps receive their code: http://127.0.0.1:PORT[/...].
bool isLoopbackRedirect(const std::string& uri) {
  const std::string prefix = "http://127.0.0.1:";
  if (uri.compare(0, prefix.size(), prefix) != 0) return false;
  std::size_t i = prefix.size(), digits = 0;
  long port = 0;
  // Six digits are enough to see that a port is too large, and they keep the sum far from
  // overflow. With ":1234567" the loop stops at 123456, which the range check refuses.
  while (i < uri.size() && std::isdigit(static_cast<unsigned char>(uri[i])) && digits < 6) {
    port = port * 10 + (uri[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0 || port < 1 || port > 65535) return false;
  if (i < uri.size() && uri[i] != '/') return false;
  // A fragment would swallow the query that withQuery appends at the end, and the code would never
  // reach the app's listener.
  return uri.find('#') == std::string::npos;
}

// A PKCE code challenge or verifier: 43 to 128 unreserved characters.
bool isPkceText(const std::string& text) {
  if (text.size() < 43 || text.size() > 128) return false;
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return web_text::isUnreserved(c); });
}

std::string withQuery(const std::string& uri, const std::string& query) {
  return uri + (uri.find('?') == std::string::npos ? "?" : "&") + query;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // The second search cannot fail, since a character that is not a blank was found above. For "
  // Ann " first is 2 and the last such character is at 4, so 4 - 2 + 1 = 3 characters are kept.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The length is counted in bytes, so a letter outside ASCII takes more than one of the 40 in
// UTF-8. Such bytes pass the control character test because they are compared as unsigned values.
bool isPlainName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxNameLength &&
         std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

void badPage(httplib::Response& res, const std::string& text) {
  res.status = 400;
  res.set_content(messagePage("This sign-in cannot go on", text), "text/html; charset=utf-8");
}

void jsonError(httplib::Response& res, int status, const std::string& error, const std::string& description) {
  res.status = status;
  res.set_content(nlohmann::json{{"error", error}, {"error_description", description}}.dump(), "application/json");
}

// The graph nests its error in an object, unlike the flat form jsonError gives for the token
// route, so the two are not interchangeable.
void graphError(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(nlohmann::json{{"error", {{"message", message}, {"type", "OAuthException"}, {"code", 190}}}}.dump(),
                  "application/json");
}

// The caller must hold the state's mutex, as this walks the shared accounts. The list holds
// copies, so sorting it leaves the accounts untouched.
std::vector<Account> knownAccounts(State& state) {
  std::vector<Account> list;
  for (const auto& [id, a] : state.accounts) list.push_back(a);
  std::sort(list.begin(), list.end(), [](const Account& a, const Account& b) {
    return a.firstName + " " + a.lastName < b.firstName + " " + b.lastName;
  });
  return list;
}

// The checks run before the lock because they need just the request and the options. A refusal is
// shown as a page and never sent as a redirect, so an address that failed the check is not
// followed.
void authorizeGet(Server& server, const httplib::Request& req, httplib::Response& res) {
  const std::string clientId = req.get_param_value("client_id"), redirect = req.get_param_value("redirect_uri");
  const std::string challenge = req.get_param_value("code_challenge");
  if (clientId != server.options().appId) return badPage(res, "This app is not known here.");
  if (!isLoopbackRedirect(redirect))
    return badPage(res, "The app asked to be answered at an address off this computer.");
  if (req.has_param("response_type") && req.get_param_value("response_type") != "code") {
    return badPage(res, "Only the authorization code flow is offered.");
  }
  if (req.get_param_value("code_challenge_method") != "S256" || !isPkceText(challenge)) {
    return badPage(res, "The app's request lacks a valid code challenge (S256).");
  }
  // Only the game, which holds the key, can make the ticket of its own sign-in: no other program
  // can list the accounts or answer a sign-in, the game's or one of its own.
  const std::string& key = server.options().key;
  // The ticket covers the state, the challenge and the redirect address, so changing one of them
  // in the address of the page makes it fail. With an empty key neither this check nor the one for
  // spent tickets runs.
  if (!key.empty() && !sameSecret(req.get_param_value("ticket"),
                                  web_text::pageTicket(key, req.get_param_value("state"), challenge, redirect))) {
    badPage(res, "This sign-in page opens only from the game. Go back to hexspin and tap Sign in again.");
    // Set after badPage, which would otherwise put its own 400 back.
    res.status = 403;
    return;
  }
  auto& state = server.state();
  std::lock_guard lock(state.mutex);
  const auto now = Clock::now();
  // A ticket opens its page once: whoever comes second (a program that read the address
  // somewhere) finds it spent, and so does the player if that program came first.
  if (!key.empty()) {
    std::erase_if(state.spentTickets, [&](const auto& t) { return t.second < now; });
    // emplace looks up and records in one step: it reports false when the ticket is already there,
    // and the lock keeps two requests from both being first.
    if (!state.spentTickets.emplace(req.get_param_value("ticket"), now + kPageLife).second) {
      badPage(res, "This sign-in page has been opened already. Go back to hexspin and tap Sign in again.");
      res.status = 403;
      return;
    }
  }
  std::erase_if(state.pending, [&](const auto& p) { return p.second.expires < now; });
  // Leaves at most 63 pages, so the new one makes 64. All pages get the same life, so the one that
  // expires soonest is also the oldest.
  while (state.pending.size() >= kMaxPending) {
    state.pending.erase(std::min_element(state.pending.begin(), state.pending.end(), [](const auto& a, const auto& b) {
      return a.second.expires < b.second.expires;
    }));
  }
  const std::string requestId = randomToken(18);
  // What the app asked for stays here under a random id. The form sends back just that id, so a
  // changed form cannot swap the redirect address or the challenge.
  state.pending[requestId] = {redirect, req.get_param_value("state"), challenge, now + kPageLife};
  res.set_header("Cache-Control", "no-store");
  res.set_content(authorizePage(requestId, knownAccounts(state), ""), "text/html; charset=utf-8");
}

// Ends a pending sign-in with a cancel, a chosen account or a new one made from typed names. A
// refused name or account leaves the pending entry in place, so the same page can be sent again
// until it expires.
void authorizePost(Server& server, const httplib::Request& req, httplib::Response& res) {
  auto& state = server.state();
  std::lock_guard lock(state.mutex);
  const auto it = state.pending.find(req.get_param_value("request"));
  // Expiry is tested here as well, since old pages are swept out only when another sign-in page is
  // opened.
  if (it == state.pending.end() || it->second.expires < Clock::now()) {
    return badPage(res, "This sign-in page has expired. Go back to the game and tap Sign in again.");
  }
  // A copy, because the entry is erased below before its redirect address and challenge are used.
  const PendingAuthorization pending = it->second;
  // The state is the app's own text and may hold "&" or "=", which unencoded would split into
  // further parameters.
  const std::string stateParam = "state=" + web_text::percentEncode(pending.state);
  if (req.get_param_value("action") == "cancel") {
    state.pending.erase(it);
    return res.set_redirect(withQuery(pending.redirectUri, "error=access_denied&" + stateParam), 302);
  }
  std::string accountId = req.get_param_value("account");
  // No chosen account means that the player typed a name instead.
  if (accountId.empty()) {
    const std::string first = trimmed(req.get_param_value("first_name")),
                      last = trimmed(req.get_param_value("last_name"));
    if (!isPlainName(first) || !isPlainName(last)) {
      res.status = 400;
      res.set_content(
          authorizePage(it->first, knownAccounts(state), "Enter a first and a last name (40 letters at most)."),
          "text/html; charset=utf-8");
      return;
    }
    // The namespace is needed because the local variable of the same name hides the function. If
    // the id is already known, that account is used as it is and keeps its email and picture.
    accountId = standin::accountId(first, last);
    if (!state.accounts.count(accountId)) {
      std::string email = first + "." + last + "@example.com";
      std::transform(email.begin(), email.end(), email.begin(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '@' ? static_cast<char>(std::tolower(c)) : '-';
      });
      state.accounts[accountId] = {accountId, first, last, email, randomToken(18)};
      server.saveAccounts();
    }
  } else if (!state.accounts.count(accountId)) {
    return badPage(res, "That account is not known here.");
  }
  // From here the page is used up, and sending the form a second time finds no entry.
  state.pending.erase(it);
  // Codes never traded and tokens run out go, so a long session does not pile them up.
  const auto now = Clock::now();
  std::erase_if(state.codes, [&](const auto& c) { return c.second.expires < now; });
  std::erase_if(state.tokens, [&](const auto& t) { return t.second.expires < now; });
  const std::string code = randomToken(24);
  // The option is a fractional number of seconds, which does not convert to the clock's whole
  // ticks without a cast; 0.5 becomes half a second.
  const auto life =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(server.options().codeLifeSeconds));
  // The code remembers the redirect address and the challenge because token() must match both
  // before it gives anything out.
  state.codes[code] = {accountId, pending.redirectUri, pending.challenge, Clock::now() + life};
  res.set_redirect(withQuery(pending.redirectUri, "code=" + web_text::percentEncode(code) + "&" + stateParam), 302);
}

void token(Server& server, const httplib::Request& req, httplib::Response& res) {
  // Set first so that the error answers carry it too, not just the one with the token.
  res.set_header("Cache-Control", "no-store");
  if (req.get_param_value("grant_type") != "authorization_code") {
    return jsonError(res, 400, "unsupported_grant_type", "only authorization_code");
  }
  if (req.get_param_value("client_id") != server.options().appId) {
    return jsonError(res, 401, "invalid_client", "unknown client");
  }
  auto& state = server.state();
  std::lock_guard lock(state.mutex);
  const auto it = state.codes.find(req.get_param_value("code"));
  if (it == state.codes.end()) return jsonError(res, 400, "invalid_grant", "unknown or used code");
  // A code is spent by its first exchange, whether that succeeds or not.
  const Grant grant = it->second;
  // The copy above keeps the grant usable after the erase. Lookup and erase happen under one lock,
  // so two requests with the same code cannot both get a token.
  state.codes.erase(it);
  if (grant.expires < Clock::now()) return jsonError(res, 400, "invalid_grant", "code expired");
  // Compared as exact text, so even a trailing slash that was not in the first request fails.
  if (req.get_param_value("redirect_uri") != grant.redirectUri) {
    return jsonError(res, 400, "invalid_grant", "redirect_uri differs");
  }
  const std::string verifier = req.get_param_value("code_verifier");
  // The app first sent the hash and now shows the text behind it. Someone who merely caught the
  // code in the redirect does not know that text.
  if (!isPkceText(verifier) || !sameSecret(s256(verifier), grant.challenge)) {
    return jsonError(res, 400, "invalid_grant", "code_verifier does not match");
  }
  const std::string access = state.giveToken(grant.accountId, TokenOf::Social, kTokenLife);
  res.set_content(nlohmann::json{{"access_token", access},
                                 {"token_type", "bearer"},
                                 {"user_id", grant.accountId},
                                 {"expires_in", std::chrono::seconds(kTokenLife).count()}}
                      .dump(),
                  "application/json");
}

void me(Server& server, const httplib::Request& req, httplib::Response& res) {
  auto& state = server.state();
  std::lock_guard lock(state.mutex);
  const std::string id = state.bearerAccount(req, TokenOf::Social);
  // A token may name an account that is no longer in the table; this test keeps at() below from
  // throwing.
  if (id.empty() || !state.accounts.count(id)) return graphError(res, 401, "A valid access token is required.");
  const Account& a = state.accounts.at(id);
  std::string fields = req.has_param("fields") ? req.get_param_value("fields") : "id,name";
  nlohmann::json answer = nlohmann::json::object();
  std::size_t start = 0;
  // Walks the comma-separated list. For "id,name" the first comma is at 2, giving "id"; then start
  // is 3, no comma is left, the end 7 is used and gives "name"; start becomes 8 and the loop ends.
  // Unknown names are skipped, and an empty list answers with an empty object.
  while (start <= fields.size()) {
    const std::size_t comma = std::min(fields.find(',', start), fields.size());
    const std::string field = fields.substr(start, comma - start);
    if (field == "id") answer["id"] = a.id;
    if (field == "first_name") answer["first_name"] = a.firstName;
    if (field == "last_name") answer["last_name"] = a.lastName;
    if (field == "name") answer["name"] = a.firstName + " " + a.lastName;
    if (field == "email" && !a.email.empty()) answer["email"] = a.email;
    start = comma + 1;
  }
  res.set_content(answer.dump(), "application/json");
}

// An unknown or absent type gets the small size instead of an error.
int pictureSide(const std::string& type) {
  if (type == "small") return 50;
  if (type == "normal") return 100;
  if (type == "large") return 200;
  return 50;
}

void picture(Server& server, const httplib::Request& req, httplib::Response& res) {
  auto& state = server.state();
  std::lock_guard lock(state.mutex);
  const std::string id = state.bearerAccount(req, TokenOf::Social);
  if (id.empty()) return graphError(res, 401, "A valid access token is required.");
  const int side = pictureSide(req.get_param_value("type"));
  const auto account = state.accounts.find(id);
  if (account == state.accounts.end()) return graphError(res, 401, "A valid access token is required.");
  // Must fit the pattern of the pictures route below: the account's picture name, then the side in
  // pixels, as in ".../100.png" for "normal".
  const std::string url =
      server.baseUrl() + "/pictures/" + account->second.picture + "/" + std::to_string(side) + ".png";
  res.set_content(
      nlohmann::json{{"data", {{"url", url}, {"width", side}, {"height", side}, {"is_silhouette", false}}}}.dump(),
      "application/json");
}

// By the picture's random name, which only the graph (with the player's token) tells: no program
// can find a player's picture, and with it their name, from the id alone.
void hostedPicture(Server& server, const httplib::Request& req, httplib::Response& res) {
  const std::string name = req.matches[1];
  // The route lets through one to four digits, so stoi can neither throw nor overflow; the range
  // is checked below.
  const int side = std::stoi(req.matches[2].str().substr(0, 4));
  Account account;
  {
    auto& state = server.state();
    std::lock_guard lock(state.mutex);
    const auto it = std::find_if(state.accounts.begin(), state.accounts.end(),
                                 [&](const auto& a) { return sameSecret(a.second.picture, name); });
    // An unknown name and a bad size get the same 404. The bounds also limit the work of drawing:
    // 9999 fits the route but is refused here.
    if (it == state.accounts.end() || side < 16 || side > 512) {
      res.status = 404;
      return;
    }
    // Copied out so that the drawing and encoding below run without the lock and do not hold up
    // other requests.
    account = it->second;
  }
  res.set_header("Cache-Control", "max-age=3600");
  res.set_content(encodePng(drawAvatar(account.firstName + " " + account.lastName, side)), "image/png");
}

}  // namespace

// The handlers keep a reference to the server, so it must outlive the routes registered here.
void addSocialRoutes(Server& server) {
  auto& http = server.http();
  http.Get("/oauth/authorize",
           [&server](const httplib::Request& req, httplib::Response& res) { authorizeGet(server, req, res); });
  http.Post("/oauth/authorize",
            [&server](const httplib::Request& req, httplib::Response& res) { authorizePost(server, req, res); });
  http.Post("/oauth/token",
            [&server](const httplib::Request& req, httplib::Response& res) { token(server, req, res); });
  http.Get("/graph/me", [&server](const httplib::Request& req, httplib::Response& res) { me(server, req, res); });
  http.Get("/graph/me/picture",
           [&server](const httplib::Request& req, httplib::Response& res) { picture(server, req, res); });
  // The two groups are what hostedPicture reads as matches 1 and 2. Names must be exactly 24
  // characters long, so a change to how picture names are made must be carried over to this
  // pattern.
  http.Get(R"(/pictures/([A-Za-z0-9_-]{24})/(\d{1,4})\.png)",
           [&server](const httplib::Request& req, httplib::Response& res) { hostedPicture(server, req, res); });
}

}  // namespace standin
