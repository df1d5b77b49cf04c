// Form and query encoding for the online clients.
#include "platform/online/web.h"

#include "platform/web_text/web_text.h"

namespace online {

std::string urlEncode(const std::string& text) { return web_text::percentEncode(text); }

std::string formBody(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [k, v] : fields) {
    if (!out.empty()) out += '&';
    out += urlEncode(k) + "=" + urlEncode(v);
  }
  return out;
}

}  // namespace online
