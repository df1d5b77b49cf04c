// Stripping web addresses down to scheme, host and path for log lines and error texts.
#include "platform/net/log_safe.h"

#include <cctype>

namespace net {

std::string forLog(std::string_view url) {
  std::string_view rest = url;
  std::string out;
  const auto scheme = rest.find("://");
  if (scheme != std::string_view::npos) {
    out.append(rest.substr(0, scheme + 3));
    rest.remove_prefix(scheme + 3);
    const auto authorityEnd = rest.find_first_of("/?#");
    const auto at = rest.substr(0, authorityEnd).rfind('@');
    if (at != std::string_view::npos) rest.remove_prefix(at + 1);
  }
  out.append(rest.substr(0, rest.find_first_of("?#")));
  return out;
}

std::string scrubAddresses(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto mark = text.find("://", at);
    if (mark == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    // Back to the start of the scheme, forward to the end of the address.
    std::size_t begin = mark;
    while (begin > at && (std::isalnum(static_cast<unsigned char>(text[begin - 1])) || text[begin - 1] == '+' ||
                          text[begin - 1] == '-' || text[begin - 1] == '.'))
      --begin;
    std::size_t end = mark + 3;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '"' &&
           text[end] != '\'' && text[end] != '<' && text[end] != '>')
      ++end;
    out.append(text.substr(at, begin - at));
    out.append(forLog(text.substr(begin, end - begin)));
    at = end;
  }
  return out;
}

}  // namespace net
