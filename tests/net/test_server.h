// A real HTTP server on 127.0.0.1 and a free port for the client's tests, with the bad answers
// the client must survive.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace nettest {

class TestServer {
 public:
  TestServer() {
    using httplib::Request;
    using httplib::Response;
    server_.Get("/ok", [](const Request&, Response& res) { res.set_content(R"({"id":"7"})", "application/json"); });
    server_.Get("/echo-auth", [](const Request& req, Response& res) {
      res.set_content(req.get_header_value("Authorization"), "text/plain");
    });
    server_.Post("/echo", [this](const Request& req, Response& res) {
      ++echoes_;
      res.set_content(req.body, "text/plain");
    });
    // Every header line as it arrived, one a line.
    server_.Get("/headers", [this](const Request& req, Response& res) {
      std::string lines;
      for (const auto& [k, v] : req.headers) lines += k + ": " + v + "\n";
      ++headerVisits_;
      res.set_content(lines, "text/plain");
    });
    // A POST sent on, body and all, to wherever ?to= says (307 keeps the method and the body).
    server_.Post("/moved", [](const Request& req, Response& res) { res.set_redirect(req.get_param_value("to"), 307); });
    server_.Get("/status500", [](const Request&, Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    server_.Get("/big", [](const Request& req, Response& res) {
      res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "text/plain");
    });
    // No length given ahead: only counting the bytes as they come can stop it.
    server_.Get("/big-chunked", [](const Request& req, Response& res) {
      const std::size_t n = std::stoul(req.get_param_value("n"));
      res.set_chunked_content_provider("text/plain", [n](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= n) {
          sink.done();
          return true;
        }
        const std::string piece(std::min<std::size_t>(64 * 1024, n - offset), 'x');
        return sink.write(piece.data(), piece.size());
      });
    });
    server_.Get("/slow", [this](const Request&, Response& res) {
      for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    server_.Get("/to-ftp", [](const Request&, Response& res) { res.set_redirect("ftp://127.0.0.1/file"); });
    server_.Get("/to-file", [](const Request&, Response& res) { res.set_redirect("file:///etc/passwd"); });
    // /hops?n=K redirects K more times, then answers.
    server_.Get("/hops", [](const Request& req, Response& res) {
      const int n = std::stoi(req.get_param_value("n"));
      if (n <= 0) {
        res.set_content("arrived", "text/plain");
        return;
      }
      res.set_redirect("/hops?n=" + std::to_string(n - 1));
    });
    // Promises 1000 bytes, sends 3, and hangs up.
    server_.Get("/cut", [](const Request&, Response& res) {
      res.set_content_provider(1000, "text/plain", [](std::size_t, std::size_t, httplib::DataSink& sink) {
        sink.write("abc", 3);
        return false;
      });
    });
    server_.Get("/bytes", [this](const Request& req, Response& res) {
      auto it = files_.find(req.get_param_value("name"));
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~TestServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // POSTs that reached /echo, and visits of /headers.
  int echoes() const { return echoes_.load(); }
  int headerVisits() const { return headerVisits_.load(); }
  // Serves these bytes at /bytes?name=NAME; set before the first request.
  void serve(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<int> echoes_{0};
  std::atomic<int> headerVisits_{0};
  std::map<std::string, std::string> files_;
};

}  // namespace nettest
