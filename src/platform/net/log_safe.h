// What of a web address may go into a log line: never a query, a fragment or a user's password.
#pragma once

#include <string>
#include <string_view>

namespace net {

// "https://user:pw@host:8080/me/picture?type=large&access_token=X#f" -> "https://host:8080/me/picture".
// Tokens and codes travel in queries (and sometimes in user info), so neither is kept.
std::string forLog(std::string_view url);

// The same for every web address inside a longer text (an error message that quotes one).
std::string scrubAddresses(std::string_view text);

}  // namespace net
