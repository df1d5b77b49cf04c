/*
 * Sets a process variable and remembers having done so, letting child environments omit only that
 * addition.
 */
#include "platform/net/gnutls_idle.h"

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace net {
namespace {

constexpr const char* kName = "GNUTLS_NO_IMPLICIT_INIT";
bool added = false;

}  // namespace

void keepGnutlsIdle() {
  if (std::getenv(kName)) return;
  added = setenv(kName, "1", 0) == 0;
}

std::vector<char*> childEnvironment() {
  std::vector<char*> env;
  const std::size_t length = std::strlen(kName);
  for (char** entry = environ; entry && *entry; ++entry) {
    // Checking '=' spares longer names that merely begin with kName.
    if (added && std::strncmp(*entry, kName, length) == 0 && (*entry)[length] == '=') continue;
    // Borrowed pointers: later environment changes can invalidate them.
    env.push_back(*entry);
  }
  env.push_back(nullptr);
  return env;
}

}  // namespace net
