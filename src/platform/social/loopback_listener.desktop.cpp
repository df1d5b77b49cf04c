// The loopback listener on cpp-httplib: one route, one answer, then it waits to be stopped.
#include "platform/social/loopback_listener.h"

#include <httplib.h>

#include <atomic>

#include "platform/web_text/loopback_server.h"

namespace social {
namespace {

// The title and text go into the markup as they are, without escaping, so they must be fixed
// strings like those below, not anything taken from the request.
std::string page(const std::string& title, const std::string& text) {
  return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
         "content=\"width=device-width, initial-scale=1\"><title>hexspin</title><style>body{margin:0;min-height:100vh;"
         "display:flex;align-items:center;justify-content:center;font-family:\"DejaVu Sans\",Arial,sans-serif;"
         "background:linear-gradient(160deg,#1b1f4b,#6b3fa0);color:#1d2340}main{background:#fff;border-radius:24px;"
         "padding:32px 28px;max-width:440px;margin:20px;text-align:center}h1{font-size:24px}p{font-size:17px;"
         "line-height:1.45}</style></head><body><main><h1>" +
         title + "</h1><p>" + text + "</p></main></body></html>";
}

}  // namespace

LoopbackListener::LoopbackListener() = default;
LoopbackListener::~LoopbackListener() { stop(); }

bool LoopbackListener::start(const std::string& state, std::function<void(Query)> arrived) {
  // Ends an earlier wait first: its thread still runs on the server object that the next line
  // replaces.
  stop();
  http_ = std::make_unique<httplib::Server>();
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  http_->set_payload_max_length(64 * 1024);
  // Shared by the copies of the handler and atomic, because the server can run handlers on several
  // threads at once.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  http_->Get("/callback", [state, arrived, answered](const httplib::Request& req, httplib::Response& res) {
    // A visit without `state` reads as an empty string here, so the expected state must not be
    // empty or such a visit would match.
    if (req.get_param_value("state") != state) {
      res.status = 400;
      res.set_content(page("This answer is not for this sign-in", "Go back to hexspin and tap Sign in again."),
                      "text/html; charset=utf-8");
      return;
    }
    const bool approved = req.has_param("code");
    res.set_content(approved ? page("You are signed in", "You can close this page and go back to hexspin.")
                             : page("Sign-in cancelled", "You can close this page and go back to hexspin."),
                    "text/html; charset=utf-8");
    // The exchange gives back the old value, so only the first matching visit goes on; a reloaded
    // page still gets its text.
    if (answered->exchange(true)) return;
    Query query;
    for (const auto& [k, v] : req.params) query.emplace(k, v);
    arrived(std::move(query));
  });
  port_ = web_text::serveOnLoopback(*http_, 0, thread_);
  if (port_ <= 0) {
    http_.reset();
    return false;
  }
  return true;
}

// Good only after start() has found a port. stop() leaves the port as it is, so the address can
// still be asked for afterwards.
std::string LoopbackListener::redirectUri() const { return "http://127.0.0.1:" + std::to_string(port_) + "/callback"; }

// Not to be called from inside `arrived`: the join would wait for the very handler that is calling
// it.
void LoopbackListener::stop() {
  if (!http_) return;
  http_->stop();
  if (thread_.joinable()) thread_.join();
  http_.reset();
}

}  // namespace social
