// The cloud database's "users" node over REST.
#include "standin/server.h"

namespace standin {

void addCloudRoutes(Server& server) { (void)server; }

}  // namespace standin
