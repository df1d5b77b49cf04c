// The cloud database's "users" node over its REST form. A player reads only their own child, with
// their own token: the whole node and other players' children are refused.
#include "standin/routes.h"

namespace standin {
namespace {

void refuse(httplib::Response& res, int status) {
  res.status = status;
  res.set_content(nlohmann::json{{"error", "Permission denied"}}.dump(), "application/json");
}

}  // namespace

void addCloudRoutes(Server& server) {
  auto& http = server.http();
  http.Get("/cloud/users.json", [&server](const httplib::Request& req, httplib::Response& res) {
    auto& state = server.state();
    std::lock_guard lock(state.mutex);
    refuse(res, state.bearerAccount(req, TokenOf::Social).empty() ? 401 : 403);
  });
  http.Get(R"(/cloud/users/([^/]{1,128})\.json)", [&server](const httplib::Request& req, httplib::Response& res) {
    auto& state = server.state();
    std::lock_guard lock(state.mutex);
    const std::string reader = state.bearerAccount(req, TokenOf::Social), child = req.matches[1];
    if (reader.empty()) return refuse(res, 401);
    if (reader != child) return refuse(res, 403);
    // The child's value as the REST form gives it: the JSON of the stored value, null when absent.
    const auto it = state.users.find(child);
    res.set_content(it == state.users.end() ? "null" : it->dump(), "application/json");
  });
}

}  // namespace standin
