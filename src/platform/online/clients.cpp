// The one weak handle on the run's online clients, and the lookups that read it.
#include "platform/online/clients.h"

#include <mutex>

namespace online {

namespace {

struct Slot {
  std::mutex mutex;
  std::weak_ptr<const Clients> clients;
};
Slot& slot() {
  static Slot s;
  return s;
}

// One client of the installed ones, sharing their lifetime while the caller holds it.
template <typename T>
std::shared_ptr<T> member(std::shared_ptr<T> Clients::*field) {
  const auto clients = installedClients();
  return clients ? (*clients).*field : nullptr;
}

}  // namespace

void install(const std::shared_ptr<const Clients>& clients) {
  Slot& s = slot();
  std::lock_guard lock(s.mutex);
  s.clients = clients;
}

std::shared_ptr<const Clients> installedClients() {
  Slot& s = slot();
  std::lock_guard lock(s.mutex);
  return s.clients.lock();
}

std::shared_ptr<Web> webInstance() { return member(&Clients::web); }

}  // namespace online

namespace social {
std::shared_ptr<Sdk> instance() { return online::member(&online::Clients::social); }
}  // namespace social

namespace cloud {
std::shared_ptr<Database> instance() { return online::member(&online::Clients::cloud); }
}  // namespace cloud

namespace gameservices {
std::shared_ptr<GamesPlatform> platformInstance() { return online::member(&online::Clients::games); }
}  // namespace gameservices

namespace ads {
std::shared_ptr<AdsNetwork> network() { return online::member(&online::Clients::ads); }
}  // namespace ads
