// The query of an address as a map, read by httplib's own parser, for the tests of both ends of the sign-in.
#pragma once

#include <httplib.h>

#include <map>
#include <string>

namespace nettest {

// Every name=value of the text after the first '?' (none without one), decoded.
inline std::map<std::string, std::string> queryOf(const std::string& url) {
  std::map<std::string, std::string> out;
  const auto q = url.find('?');
  if (q == std::string::npos) return out;
  httplib::Params params;
  httplib::detail::parse_query_text(url.substr(q + 1), params);
  for (const auto& [k, v] : params) out[k] = v;
  return out;
}

}  // namespace nettest
