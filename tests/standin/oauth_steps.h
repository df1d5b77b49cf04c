// The player's side of the stand-in's sign-in, step by step over HTTP, for the tests.
#pragma once

#include <httplib.h>

#include <map>
#include <optional>
#include <string>

#include "net/url_query.h"

namespace standin_test {

inline const std::string kVerifier = "a-verifier-of-forty-three-or-more-characters-0123456789";
inline const std::string kRedirect = "http://127.0.0.1:45678/callback";

inline httplib::Client client(int port) {
  httplib::Client c("127.0.0.1", port);
  c.set_connection_timeout(3, 0);
  c.set_read_timeout(5, 0);
  return c;
}

using nettest::queryOf;

// The request id in an authorization page.
inline std::string requestIdIn(const std::string& html) {
  const std::string marker = "name=\"request\" value=\"";
  const auto at = html.find(marker);
  if (at == std::string::npos) return {};
  const auto start = at + marker.size();
  return html.substr(start, html.find('"', start) - start);
}

inline std::string authorizePath(const std::string& challenge, const std::string& redirect = kRedirect,
                                 const std::string& state = "st-1") {
  return "/oauth/authorize?client_id=hexspin&response_type=code&redirect_uri=" +
         httplib::detail::encode_query_param(redirect) + "&state=" + state + "&code_challenge=" + challenge +
         "&code_challenge_method=S256";
}

// Opens the page and answers it: approve as FIRST LAST, or cancel when `first` is empty. The
// redirect's query, or nothing when the page did not redirect.
inline std::optional<std::map<std::string, std::string>> answerPage(httplib::Client& c, const std::string& challenge,
                                                                    const std::string& first, const std::string& last) {
  auto page = c.Get(authorizePath(challenge));
  if (!page || page->status != 200) return std::nullopt;
  httplib::Params form{{"request", requestIdIn(page->body)}};
  if (first.empty()) {
    form.emplace("action", "cancel");
  } else {
    form.emplace("action", "approve");
    form.emplace("first_name", first);
    form.emplace("last_name", last);
  }
  auto answer = c.Post("/oauth/authorize", form);
  if (!answer || answer->status != 302) return std::nullopt;
  return queryOf(answer->get_header_value("Location"));
}

}  // namespace standin_test
