// The social network's routes: OAuth authorization and token exchange, graph queries, pictures.
#include "standin/server.h"

namespace standin {

void addSocialRoutes(Server& server) { (void)server; }

}  // namespace standin
