// Form and query encoding, and plain ids, for the online clients.
#include "platform/online/web.h"

#include <algorithm>
#include <cctype>

#include "platform/web_text/web_text.h"

namespace online {

std::string urlEncode(const std::string& text) { return web_text::percentEncode(text); }

// The bytes are taken as unsigned char because std::isalnum is undefined for negative values,
// which a plain char can hold for non-ASCII text.
bool isPlainId(const std::string& text) {
  return !text.empty() && text.size() <= 128 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// Fields keep their order, and repeated names stay. {"a", "x&y"} and {"b", ""} give "a=x%26y&b=".
std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [k, v] : fields) {
    if (!out.empty()) out += '&';
    out += urlEncode(k) + "=" + urlEncode(v);
  }
  return out;
}

}  // namespace online
