#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A real HTTP server on the loopback address for the services' tests, on its own thread so
// that the game's side runs exactly as in play. Routes answer from a table the test fills;
// every request is recorded in arrival order.
class LocalHttpServer {
 public:
  struct Seen {
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;   ///< as sent
    std::string data;   ///< the form field "data", decoded
  };
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  LocalHttpServer() {
    server_.set_keep_alive_max_count(1);
    auto record = [this](const httplib::Request& req, httplib::Response& res) {
      Handler h;
      {
        std::lock_guard<std::mutex> lock(mu_);
        seen_.push_back({req.method, req.path, req.get_header_value("Content-Type"), req.body,
                         req.has_param("data") ? req.get_param_value("data") : std::string()});
        const auto it = routes_.find(req.path);
        h = it != routes_.end() ? it->second : fallback_;
      }
      if (h) {
        h(req, res);
      } else {
        res.status = 404;
      }
    };
    server_.Get(".*", record);
    server_.Post(".*", record);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalHttpServer() {
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int port() const { return port_; }
  bool stopping() const { return stopping_; }

  void Route(const std::string& path, Handler h) {
    std::lock_guard<std::mutex> lock(mu_);
    routes_[path] = std::move(h);
  }
  void Answer(const std::string& path, int status, std::string body) {
    Route(path, [status, body](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "application/json");
    });
  }
  // Answers only after `seconds`, or when the server stops, whichever is first.
  void AnswerLate(const std::string& path, double seconds, std::string body) {
    Route(path, [this, seconds, body](const httplib::Request&, httplib::Response& res) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
      while (!stopping_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      res.set_content(body, "application/json");
    });
  }
  std::vector<Seen> seen() const {
    std::lock_guard<std::mutex> lock(mu_);
    return seen_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mu_);
    seen_.clear();
  }

  // A port on which nothing listens: bound, then closed again, so connecting is refused.
  static int DeadPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
      port = ntohs(addr.sin_port);
    }
    if (fd >= 0) ::close(fd);
    return port;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mu_;
  std::map<std::string, Handler> routes_;
  Handler fallback_;
  std::vector<Seen> seen_;
};
