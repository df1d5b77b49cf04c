// A browser that speaks HTTP just far enough: load the authorization page, post its form, follow
// the one redirect back to the game's loopback address.
#include "app/script_browser.h"

#include <httplib.h>

#include <optional>
#include <utility>
#include <vector>

namespace app {
namespace {

// Plays the user's part on a sign-in page: fetches the waiting address, finds the request value
// and the offered accounts in the HTML by plain text search, and posts the approval or the
// cancellation. The redirect that comes back is then loaded by hand, which gives the game its
// answer. The order matters, since the form has to carry the request value of the page just
// loaded. A failed step returns its message at once, and an empty string means the game answered
// 200.
struct Offered {
  std::string id;
  std::string name;
};

std::string unescapeHtml(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  // "&amp;" comes last so that text is unescaped once: "&amp;lt;" ends as "&lt;", where an earlier
  // turn would make it "<". Searching on from at + 1 steps over the character just put in.
  for (const auto& [from, to] : entities) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
      text.replace(at, std::string(from).size(), to);
    }
  }
  return text;
}

// The value of the first `name="KEY" value="..."` at or after `from`.
std::optional<std::string> fieldValue(const std::string& html, const std::string& key, std::size_t from = 0) {
  const std::string marker = "name=\"" + key + "\" value=\"";
  const auto at = html.find(marker, from);
  if (at == std::string::npos) return std::nullopt;
  const auto start = at + marker.size();
  const auto end = html.find('"', start);
  if (end == std::string::npos) return std::nullopt;
  return unescapeHtml(html.substr(start, end - start));
}

std::vector<Offered> offeredAccounts(const std::string& html) {
  std::vector<Offered> out;
  const std::string marker = "name=\"account\" value=\"";
  for (auto at = html.find(marker); at != std::string::npos; at = html.find(marker, at + 1)) {
    // The search starts at the marker itself, so this reads the id of the account the loop stands
    // on. The label is looked for after it, and 12 is the length of "Continue as ".
    const auto id = fieldValue(html, "account", at);
    const auto label = html.find("Continue as ", at);
    const auto end = label == std::string::npos ? label : html.find("</button>", label);
    if (!id || end == std::string::npos) continue;
    out.push_back({*id, unescapeHtml(html.substr(label + 12, end - label - 12))});
  }
  return out;
}

struct Split {
  std::string origin, target;
};
std::optional<Split> split(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return std::nullopt;
  const auto slash = url.find('/', scheme + 3);
  return Split{url.substr(0, slash), slash == std::string::npos ? "/" : url.substr(slash)};
}

httplib::Client clientFor(const std::string& origin) {
  httplib::Client c(origin);
  c.set_connection_timeout(5, 0);
  c.set_read_timeout(10, 0);
  // Redirects are not followed, so that answer() sees the 302 itself and can check where it leads
  // before loading it.
  c.set_follow_location(false);
  return c;
}

}  // namespace

std::string ScriptBrowser::approve(const std::string& name) { return answer(true, name); }
std::string ScriptBrowser::cancel() { return answer(false, {}); }

std::string ScriptBrowser::answer(bool approve, const std::string& name) {
  if (waiting_.empty()) return "no sign-in page is waiting in the browser";
  const auto page = split(waiting_);
  if (!page) return "the game opened an address that is not a web page";
  auto c = clientFor(page->origin);
  auto shown = c.Get(page->target);
  if (!shown) return "the sign-in page did not load: " + httplib::to_string(shown.error());
  if (shown->status != 200) return "the sign-in page answered " + std::to_string(shown->status);
  const auto request = fieldValue(shown->body, "request");
  if (!request) return "the sign-in page has no form to answer";

  httplib::Params form{{"request", *request}, {"action", approve ? "approve" : "cancel"}};
  if (approve) {
    const auto offered = offeredAccounts(shown->body);
    const Offered* chosen = nullptr;
    // The first match is kept: with no name that is the first account on the page, with a name the
    // first of that exact name. `chosen` points into `offered`, so it must be used inside this
    // block.
    for (const auto& o : offered)
      if (name.empty() || o.name == name) chosen = chosen ? chosen : &o;
    if (chosen != nullptr) {
      form.emplace("account", chosen->id);
    } else if (name.empty()) {
      return "the page offers no account: give a NAME (first and last name)";
    } else {
      // The name is cut at the first blank: "Ann Mary Lee" gives "Ann" and "Mary Lee".
      const auto blank = name.find(' ');
      if (blank == std::string::npos) return "a new account needs a first and a last name";
      form.emplace("first_name", name.substr(0, blank));
      form.emplace("last_name", name.substr(blank + 1));
    }
  }
  // Used when the page has no form tag written exactly like the marker.
  std::string action = "/oauth/authorize";
  const std::string formMarker = "<form method=\"post\" action=\"";
  if (const auto at = shown->body.find(formMarker); at != std::string::npos) {
    const auto start = at + formMarker.size(), end = shown->body.find('"', start);
    if (end != std::string::npos) action = unescapeHtml(shown->body.substr(start, end - start));
  }
  auto posted = c.Post(action, form);
  if (!posted) return "the answer was not sent: " + httplib::to_string(posted.error());
  if (posted->status != 302) return "the sign-in page answered " + std::to_string(posted->status);
  // From here the page counts as answered, even if a later step fails. The earlier returns leave
  // the address in place, so the command can be tried again.
  waiting_.clear();
  const std::string location = posted->get_header_value("Location");
  // Back to the game: only its own loopback address.
  const auto back = split(location);
  if (!back || back->origin.rfind("http://127.0.0.1:", 0) != 0) return "the page sent the browser off this computer";
  auto game = clientFor(back->origin);
  auto arrived = game.Get(back->target);
  if (!arrived) return "the game did not take the answer: " + httplib::to_string(arrived.error());
  if (arrived->status != 200) return "the game answered " + std::to_string(arrived->status);
  return {};
}

}  // namespace app
