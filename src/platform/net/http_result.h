// The answer to one HTTP request, the same on every path: the libcurl and fetch clients, the web
// client of the online layer and the transports of the game services and the ads.
#pragma once

#include <string>

namespace net {

struct HttpResult {
  int status = 0;  // the final answer's status; 0 when none came
  std::string body;
  // Why the answer is not usable (none came, it was cut short or over its cap, or its status is
  // no success), fit for a log line: no address in it carries a query. The client sets it for
  // every answer that is not a whole 2xx; a status alone (a test's answer) still counts.
  std::string error;
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

}  // namespace net
