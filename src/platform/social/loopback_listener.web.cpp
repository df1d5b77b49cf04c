// A page cannot listen on a port: the sign-in comes back to the page itself. The authorization
// page opens in a window of its own (the game's browser, window.open) and redirects it to
// signin.html beside the game's page, which hands its query to the game's page by postMessage
// (same origin only) and closes. The first answer whose `state` matches is taken, once; one with
// another state is turned away and the wait goes on, as on the desktop.
#include "platform/social/loopback_listener.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <string>

namespace httplib {
class Server {};
}  // namespace httplib

namespace social {

namespace {

struct Waiting {
  std::string state;
  std::function<void(LoopbackListener::Query)> arrived;
};

// Sign-ins waiting for their answer, by listener id; the page's thread only.
std::map<int, Waiting>& waiting() {
  static std::map<int, Waiting> all;
  return all;
}
int nextId = 1;

// clang-format off
EM_JS(void, listenForAnswer, (int id), {
  var all = Module['hexspinSignIns'] || (Module['hexspinSignIns'] = {});
  var listener = function (event) {
    if (event.origin !== location.origin || !event.data || typeof event.data['hexspinSignIn'] !== 'object') return;
    var query = event.data['hexspinSignIn'];
    var text = "";
    for (var key in query) {
      if (typeof query[key] !== 'string') continue;
      text += key.length + ':' + key + query[key].length + ':' + query[key];
    }
    _hexspin_signin_answer(id, allocateUTF8(text));
  };
  all[id] = listener;
  window.addEventListener('message', listener);
});

EM_JS(void, stopListening, (int id), {
  var all = Module['hexspinSignIns'];
  if (!all || !all[id]) return;
  window.removeEventListener('message', all[id]);
  delete all[id];
});

// signin.html beside the game's page.
EM_JS(char*, answerAddress, (), {
  return allocateUTF8(new URL('signin.html', location.href.split('?')[0].split('#')[0]).href);
});
// clang-format on

// The answer's fields as the page sent them: LENGTH:KEY then LENGTH:VALUE, lengths in UTF-16 units
// as JavaScript counts them; the keys and values of a sign-in are ASCII, anything else is dropped.
LoopbackListener::Query fields(const std::string& text) {
  LoopbackListener::Query query;
  std::size_t at = 0;
  auto take = [&](std::string& out) {
    const std::size_t colon = text.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 6) return false;
    const std::size_t length = std::strtoul(text.substr(at, colon - at).c_str(), nullptr, 10);
    if (colon + 1 + length > text.size()) return false;
    out = text.substr(colon + 1, length);
    at = colon + 1 + length;
    return true;
  };
  while (at < text.size()) {
    std::string key, value;
    if (!take(key) || !take(value)) break;
    query[key] = value;
  }
  return query;
}

}  // namespace

LoopbackListener::LoopbackListener() = default;
LoopbackListener::~LoopbackListener() { stop(); }

bool LoopbackListener::start(const std::string& state, std::function<void(Query)> arrived) {
  stop();
  port_ = nextId++;
  waiting()[port_] = {state, std::move(arrived)};
  listenForAnswer(port_);
  return true;
}

std::string LoopbackListener::redirectUri() const {
  char* address = answerAddress();
  std::string text = address ? address : "";
  std::free(address);
  return text;
}

void LoopbackListener::stop() {
  if (port_ == 0) return;
  stopListening(port_);
  waiting().erase(port_);
  port_ = 0;
}

}  // namespace social

extern "C" EMSCRIPTEN_KEEPALIVE void hexspin_signin_answer(int id, char* text) {
  const std::string fields = text ? text : "";
  std::free(text);
  auto& all = social::waiting();
  const auto it = all.find(id);
  if (it == all.end()) return;
  auto query = social::fields(fields);
  const auto state = query.find("state");
  if (state == query.end() || state->second != it->second.state) return;  // not this sign-in's answer
  auto arrived = std::move(it->second.arrived);
  all.erase(it);
  social::stopListening(id);
  if (arrived) arrived(std::move(query));
}
