// The stand-in in-process, its data next to the store.
#include "app/local_services.h"

#include "standin/server.h"

namespace app {

struct LocalServices::Impl {
  std::unique_ptr<standin::Server> server;
};

LocalServices::LocalServices() : impl_(std::make_unique<Impl>()) {}
LocalServices::~LocalServices() { stop(); }

bool LocalServices::start(const std::string& dataDir, const std::string& key) {
  standin::Options options;
  options.dataDir = dataDir;
  options.key = key;
  key_ = key;
  impl_->server = std::make_unique<standin::Server>(options);
  if (!impl_->server->start()) {
    // Copied out before the reset destroys the server; with none held, baseUrl is empty and stop
    // does nothing.
    error_ = impl_->server->error();
    impl_->server.reset();
    return false;
  }
  return true;
}

std::string LocalServices::baseUrl() const { return impl_->server ? impl_->server->baseUrl() : std::string(); }

void LocalServices::stop() {
  if (impl_->server) impl_->server->stop();
}

}  // namespace app
