// The web build's files, served from the same origin as the services so that every button of the
// page reaches them. A page that runs the game's threads must be cross-origin isolated, so every
// answer (files and routes alike) carries the isolation headers; the service worker's script is
// always checked again, so a new build reaches players who have the old one kept.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "standin/routes.h"

namespace standin {

namespace {

// The types the page's files need that a server may not know, or know by another name.
constexpr std::pair<const char*, const char*> kTypes[] = {
    {"html", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"wasm", "application/wasm"},
    {"data", "application/octet-stream"},
    {"json", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"png", "image/png"},
    {"svg", "image/svg+xml"},
    {"css", "text/css; charset=utf-8"},
    {"txt", "text/plain; charset=utf-8"},
};

// The service worker's script, at the top of the page's folder.
constexpr const char* kServiceWorker = "/sw.js";
// Where the page's game finds the key the services want from it.
constexpr const char* kPageKey = "/services-key";

bool climbs(const std::string& path) {
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t next = std::min(path.find('/', at), path.size());
    if (path.compare(at, next - at, "..") == 0) return true;
    at = next + 1;
  }
  return false;
}

}  // namespace

bool isPageRequest(const Options& options, const httplib::Request& req) {
  if (options.staticDir.empty() || (req.method != "GET" && req.method != "HEAD")) return false;
  if (req.path == kPageKey) return true;  // its route checks who asks
  if (req.path.empty() || req.path[0] != '/' || climbs(req.path)) return false;
  std::string file = options.staticDir + req.path;
  if (file.back() == '/') file += "index.html";
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

bool addStaticFiles(Server& server, std::string& error) {
  const std::string& dir = server.options().staticDir;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    error = "cannot serve " + dir + ": not a folder";
    return false;
  }
  auto& http = server.http();
  for (const auto& [ext, type] : kTypes) http.set_file_extension_and_mimetype_mapping(ext, type);
  // httplib refuses paths that climb out of the mount point ("..", also when percent-encoded).
  if (!http.set_mount_point("/", dir)) {
    error = "cannot serve " + dir;
    return false;
  }
  http.set_file_request_handler([](const httplib::Request& req, httplib::Response& res) {
    if (req.path == kServiceWorker) {
      res.set_header("Cache-Control", "no-cache");
      res.set_header("Service-Worker-Allowed", "/");
    }
    // The files go out as they are on disk. httplib would compress a text file for each request
    // (brotli at its best, about a quarter second for hexspin.js), which on loopback costs far more
    // than it saves and held the game's start back by as much; a host on the network serves
    // copies compressed once (README). Given as a body of known length, nothing compresses it.
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    const std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type");  // given again with the body
    res.set_content_provider(body->size(), type,
                             [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(body->data() + offset, length);
                             });
  });
  // A page the browser loaded from this origin may have the key for its game: a browser says where
  // a request comes from (Sec-Fetch-Site), and pages of other sites can neither read this answer
  // nor forge the header. A program on this computer could ask as well; it could also read the
  // page, which is why the key guards the services against other sites, not against this computer.
  http.Get(kPageKey, [&server](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    if (req.get_header_value("Sec-Fetch-Site") != "same-origin") {
      res.status = 403;
      res.set_content("only the game's page may ask", "text/plain; charset=utf-8");
      return;
    }
    res.set_content(server.options().key, "text/plain; charset=utf-8");
  });
  http.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cross-Origin-Opener-Policy", "same-origin");
    res.set_header("Cross-Origin-Embedder-Policy", "require-corp");
    res.set_header("Cross-Origin-Resource-Policy", "same-origin");
    res.set_header("X-Content-Type-Options", "nosniff");
  });
  return true;
}

}  // namespace standin
