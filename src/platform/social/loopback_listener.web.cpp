// A page cannot listen on a port: the browser's sign-in comes back to the page itself.
#include "platform/social/loopback_listener.h"

namespace httplib {
class Server {};
}  // namespace httplib

namespace social {

LoopbackListener::LoopbackListener() = default;
LoopbackListener::~LoopbackListener() { stop(); }

bool LoopbackListener::start(const std::string&, std::function<void(Query)>) { return false; }

std::string LoopbackListener::redirectUri() const { return {}; }

void LoopbackListener::stop() {}

}  // namespace social
